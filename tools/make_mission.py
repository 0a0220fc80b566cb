#!/usr/bin/env python3
"""Writes the mission content of Skyline Giants.

The Mission scene (city, four giant heroes, their cars, the head-up display,
the menus and the level objects of missions 1 to 20), the prefabs it uses
(heroes, cars, tornadoes, enemies, power effects), their animation clips and
controllers, and their materials. Python 3 standard library only.

    tools/make_mission.py              write into content/
    tools/make_mission.py --out DIR    write the same files under DIR
    tools/make_mission.py --check      fail when content/ differs from a fresh run

The written files are committed; the build never runs this script.
"""

import argparse
import filecmp
import json
import math
import os
import sys
import tempfile

from scene_nodes import Node, Prefab, Ref, mesh, rgba, scene_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

# Folders whose every file this script owns (a file it no longer writes is stale).
OWNED_FOLDERS = ["prefabs/heroes", "prefabs/cars", "prefabs/tornadoes", "prefabs/effects", "prefabs/enemies",
                 "materials"]

# ---------------------------------------------------------------------------
# Output


def num(x):
    """Rounded numbers, whole ones written as integers, so files stay stable."""
    if isinstance(x, bool) or x is None or isinstance(x, str):
        return x
    if isinstance(x, int):
        return x
    if isinstance(x, float):
        v = round(x, 4)
        if v == int(v) and abs(v) < 1e9:
            return int(v)
        return v
    if isinstance(x, (list, tuple)):
        return [num(e) for e in x]
    if isinstance(x, dict):
        return {k: num(v) for k, v in x.items()}
    raise TypeError("cannot write %r" % (x,))


def dumps(v, indent=0):
    compact = json.dumps(v, separators=(", ", ": "))
    if not isinstance(v, (list, dict)) or not v or len(compact) + indent <= 100:
        return compact
    pad = " " * (indent + 1)
    end = " " * indent
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(e, indent + 1) for e in v) + "\n" + end + "]"
    items = (pad + json.dumps(k) + ": " + dumps(e, indent + 1) for k, e in v.items())
    return "{\n" + ",\n".join(items) + "\n" + end + "}"


class Output:
    def __init__(self, root):
        self.root = root
        self.files = {}

    def put(self, rel, data):
        assert rel not in self.files, rel
        self.files[rel] = dumps(num(data)) + "\n"

    def write(self):
        for rel, text in sorted(self.files.items()):
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)


# ---------------------------------------------------------------------------
# Objects


def binding(target, component, method):
    return {"target": Ref(target), "component": component, "method": method}


def particles(node, color, end_color=None, **fields):
    """A ParticleSystem: colour fades to end_color (default: the same, clear)."""
    end = end_color if end_color is not None else list(color[:3]) + [0]
    node.comp("ParticleSystem", startColor=rgba(color) if len(color) == 3 else list(color),
              endColor=list(end), **fields)
    return node


def sparkle(parent, color, radius=1.5, rate=6, height=1.5):
    """Small additive sparks rising around a thing worth picking up."""
    return particles(parent.child("Sparkle"), list(color) + [1], rate=rate, radius=radius, velocity=[0, height, 0],
                     spread=0.4, lifetime=1.4, startSize=0.9, endSize=0.2, additive=True, texture="@spark",
                     maxParticles=24)


# ---------------------------------------------------------------------------
# Materials

GLOWS = {
    "glow_orange": ([1.0, 0.55, 0.15], [1.0, 0.42, 0.05]),
    "glow_gold": ([1.0, 0.85, 0.3], [0.95, 0.7, 0.15]),
    "glow_cyan": ([0.4, 0.95, 1.0], [0.2, 0.8, 1.0]),
    "glow_green": ([0.5, 1.0, 0.45], [0.3, 0.9, 0.25]),
    "glow_magenta": ([1.0, 0.4, 0.9], [0.9, 0.2, 0.8]),
    "glow_purple": ([0.75, 0.45, 1.0], [0.55, 0.25, 1.0]),
    "glow_white": ([1.0, 1.0, 1.0], [0.9, 0.9, 0.95]),
    "glow_red": ([1.0, 0.25, 0.2], [0.95, 0.1, 0.05]),
    "glow_blue": ([0.3, 0.5, 1.0], [0.15, 0.35, 1.0]),
}

SUN_ROTATION = (52, -35, 0)


def towards_sun():
    """The opposite of the sun light's forward, for the sky's sun disc."""
    pitch, yaw = math.radians(SUN_ROTATION[0]), math.radians(SUN_ROTATION[1])
    forward = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    return [num(-c) for c in forward] + [0]


SKY = {"_SkyColor": [0.24, 0.46, 0.86, 1], "_HorizonColor": [0.78, 0.86, 0.95, 1],
       "_GroundColor": [0.4, 0.41, 0.43, 1], "_SunColor": [1, 0.92, 0.75, 1], "_CloudColor": [0.97, 0.98, 1, 0.85]}

# Surfaces with generated textures that repeat by world size: (texture,
# units per repeat across walls, up walls, on the ground).
SURFACES = {
    "facade": ("@facade", 6, 6, 6),
    "roof": ("@roof", 8, 8, 8),
    "asphalt": ("@asphalt", 12, 12, 12),
    "pavement": ("@pavement", 8, 8, 8),
    "grass": ("@grass", 10, 10, 10),
    "water": ("@water", 6, 6, 6),
}


def write_materials(out):
    sky = dict(SKY, _SunDirection=towards_sun())
    out.put("materials/city_sky.json", {"shader": "skybox", "colors": sky, "textures": {"_CloudTex": "@clouds"}})
    for name, (color, emission) in GLOWS.items():
        out.put("materials/%s.json" % name, {"shader": "lit", "color": rgba(color), "emission": rgba(emission)})
    for name, (texture, across, up, ground) in SURFACES.items():
        out.put("materials/%s.json" % name,
                {"shader": "lit", "texture": texture, "colors": {"_TexTiling": [across, up, ground, 0]}})
    write_mirror_materials(out)


# ---------------------------------------------------------------------------
# Mirrors: reflective surfaces drawn with a MagicMirror (layer 4 is never reflected)

WATER_LAYER = 4
MIRROR_MATERIALS = {
    "pool_water": ([0.16, 0.3, 0.42], 0.7),
    "polished_floor": ([0.22, 0.24, 0.3], 0.38),
}


def write_mirror_materials(out):
    for name, (color, reflectivity) in MIRROR_MATERIALS.items():
        out.put("materials/%s.json" % name,
                {"shader": "reflective", "color": rgba(color), "floats": {"_Reflectivity": reflectivity},
                 "texture": "@water" if name == "pool_water" else "@pavement",
                 "colors": {"_TexTiling": [4, 4, 4, 0]}})


def mirror_surface(parent, name, pos, size, material, texture_size=256):
    """A flat reflecting plane (its top at pos) on the water layer."""
    node = mesh(parent, name, "plane", pos, (size[0], 1, size[1]), material=material, shadows=False, layer=WATER_LAYER)
    node.comp("MagicMirror", m_TextureSize=texture_size)
    return node


def reflecting_pool(square):
    """The plaza's long pool on the avenue south of the fountain, where mission 1 begins."""
    pool = square.child("ReflectingPool")
    mesh(pool, "Rim", "box", (0, 0.1, -52), (22, 0.2, 36), (0.72, 0.71, 0.67), shadows=False)
    mirror_surface(pool, "Water", (0, 0.22, -52), (20, 34), "pool_water")


# ---------------------------------------------------------------------------
# Animation

MODEL_Y = 7  # the giants' body pivot above the feet: tilts turn about it
# Knees and elbows (ShinL, ForearmL...) are joints of the skinned models
# (tools/art/): a positive turn about X bends a knee, a negative one an elbow.
GIANT_PARTS = ["Model", "Model/Upper", "Model/Upper/ArmL", "Model/Upper/ArmR", "Model/LegL", "Model/LegR",
               "Model/LegL/ShinL", "Model/LegR/ShinR", "Model/Upper/ArmL/ForearmL", "Model/Upper/ArmR/ForearmR"]
ENEMY_PARTS = ["Model", "Model/ArmL", "Model/ArmR", "Model/LegL", "Model/LegR",
               "Model/LegL/ShinL", "Model/LegR/ShinR", "Model/ArmL/ForearmL", "Model/ArmR/ForearmR"]


def posed_clip(parts, rest_position, length, loop, rotations, positions=None):
    """A clip that keys every part, so that no pose lingers after a fade."""
    positions = positions or {}
    tracks = []
    for part in parts:
        keys = rotations.get(part, [(0, (0, 0, 0))])
        track = {"path": part, "rotation": [[t, list(v)] for t, v in keys]}
        if part == "Model":
            pk = positions.get(part, [(0, rest_position)])
            track["position"] = [[t, list(v)] for t, v in pk]
        tracks.append(track)
    return {"length": length, "loop": loop, "tracks": tracks}


def giant_clip(length, loop, rotations, model_positions=None):
    return posed_clip(GIANT_PARTS, (0, MODEL_Y, 0), length, loop, rotations,
                      {"Model": model_positions} if model_positions else None)


def enemy_clip(length, loop, rotations, model_positions=None):
    return posed_clip(ENEMY_PARTS, (0, 0, 0), length, loop, rotations,
                      {"Model": model_positions} if model_positions else None)


def swing(values, length):
    """Evenly spaced keys over the length (the last key at the length)."""
    step = length / (len(values) - 1)
    return [(i * step, v) for i, v in enumerate(values)]


UP = "Model/Upper"
AL, AR = "Model/Upper/ArmL", "Model/Upper/ArmR"
LL, LR = "Model/LegL", "Model/LegR"
KL, KR = "Model/LegL/ShinL", "Model/LegR/ShinR"
FL, FR = "Model/Upper/ArmL/ForearmL", "Model/Upper/ArmR/ForearmR"

# Arms hang down; a negative turn about X swings them forward and up.
GIANT_CLIPS = {
    "giant_idle": giant_clip(2.4, True, {
        UP: swing([(0, 0, 0), (3, 0, 0), (0, 0, 0)], 2.4),
        AL: swing([(0, 0, -4), (-4, 0, -7), (0, 0, -4)], 2.4),
        AR: swing([(0, 0, 4), (-4, 0, 7), (0, 0, 4)], 2.4),
        FL: [(0, (-10, 0, 0))], FR: [(0, (-10, 0, 0))],
    }),
    # The knee bends most as the leg pushes off behind, the elbows stay bent.
    "giant_run": giant_clip(0.8, True, {
        UP: [(0, (10, 0, 0))],
        AL: swing([(30, 0, -6), (-35, 0, -6), (30, 0, -6)], 0.8),
        AR: swing([(-35, 0, 6), (30, 0, 6), (-35, 0, 6)], 0.8),
        LL: swing([(-32, 0, 0), (30, 0, 0), (-32, 0, 0)], 0.8),
        LR: swing([(30, 0, 0), (-32, 0, 0), (30, 0, 0)], 0.8),
        KL: swing([(12, 0, 0), (35, 0, 0), (70, 0, 0), (25, 0, 0), (12, 0, 0)], 0.8),
        KR: swing([(70, 0, 0), (25, 0, 0), (12, 0, 0), (35, 0, 0), (70, 0, 0)], 0.8),
        FL: [(0, (-45, 0, 0))], FR: [(0, (-45, 0, 0))],
    }, swing([(0, MODEL_Y, 0), (0, MODEL_Y + 0.5, 0), (0, MODEL_Y, 0), (0, MODEL_Y + 0.5, 0), (0, MODEL_Y, 0)], 0.8)),
    "giant_jump": giant_clip(0.5, False, {
        UP: [(0, (0, 0, 0)), (0.25, (8, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.25, (-150, 0, -15))],
        AR: [(0, (0, 0, 0)), (0.25, (-150, 0, 15))],
        LL: [(0, (0, 0, 0)), (0.25, (-55, 0, 0))],
        LR: [(0, (0, 0, 0)), (0.25, (-20, 0, 0))],
        KL: [(0, (0, 0, 0)), (0.25, (70, 0, 0))],
        KR: [(0, (0, 0, 0)), (0.25, (35, 0, 0))],
    }),
    "giant_fly": giant_clip(1.2, True, {
        "Model": [(0, (72, 0, 0))],
        AL: swing([(-170, 0, -8), (-165, 0, -12), (-170, 0, -8)], 1.2),
        AR: swing([(-8, 0, 12), (-14, 0, 16), (-8, 0, 12)], 1.2),
        LL: swing([(6, 0, -3), (14, 0, -3), (6, 0, -3)], 1.2),
        LR: swing([(16, 0, 3), (8, 0, 3), (16, 0, 3)], 1.2),
        KL: swing([(15, 0, 0), (30, 0, 0), (15, 0, 0)], 1.2),
        KR: swing([(35, 0, 0), (20, 0, 0), (35, 0, 0)], 1.2),
        FR: [(0, (-30, 0, 0))],
    }),
    # Punches go forward and down, at enemies half a giant's height. Leaning the
    # body forward swings a hanging arm back, so the arms swing further.
    "giant_attack1": giant_clip(0.5, False, {
        UP: [(0, (0, 0, 0)), (0.12, (2, 15, 0)), (0.28, (10, -15, 0)), (0.5, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.12, (35, 0, 10)), (0.28, (-72, 0, 0)), (0.5, (0, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.28, (20, 0, -10)), (0.5, (0, 0, 0))],
    }),
    "giant_attack2": giant_clip(0.5, False, {
        UP: [(0, (0, 0, 0)), (0.12, (2, -15, 0)), (0.28, (10, 15, 0)), (0.5, (0, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.12, (35, 0, -10)), (0.28, (-72, 0, 0)), (0.5, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.28, (20, 0, 10)), (0.5, (0, 0, 0))],
    }),
    "giant_attack3": giant_clip(0.6, False, {
        UP: [(0, (0, 0, 0)), (0.15, (-12, 0, 0)), (0.32, (15, 0, 0)), (0.6, (0, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.15, (-160, 0, -10)), (0.32, (-80, 0, 0)), (0.6, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.15, (-160, 0, 10)), (0.32, (-80, 0, 0)), (0.6, (0, 0, 0))],
    }, [(0, (0, MODEL_Y, 0)), (0.32, (0, MODEL_Y - 0.8, 0)), (0.6, (0, MODEL_Y, 0))]),
    "giant_strong": giant_clip(0.9, False, {
        UP: [(0, (0, 0, 0)), (0.3, (-6, 0, 0)), (0.5, (-14, 0, 0)), (0.9, (0, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.5, (-30, 0, -35)), (0.9, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.5, (-30, 0, 35)), (0.9, (0, 0, 0))],
        LR: [(0, (0, 0, 0)), (0.3, (35, 0, 0)), (0.5, (-85, 0, 0)), (0.9, (0, 0, 0))],
        LL: [(0, (0, 0, 0)), (0.5, (12, 0, 0)), (0.9, (0, 0, 0))],
        # The kick: the knee folds on the wind-up and snaps straight.
        KR: [(0, (0, 0, 0)), (0.3, (90, 0, 0)), (0.5, (5, 0, 0)), (0.9, (0, 0, 0))],
    }),
    "giant_roll": giant_clip(0.6, False, {
        "Model": swing([(0, 0, 0), (90, 0, 0), (180, 0, 0), (270, 0, 0), (360, 0, 0)], 0.6),
        AL: [(0, (-120, 0, 0))], AR: [(0, (-120, 0, 0))],
        LL: [(0, (-80, 0, 0))], LR: [(0, (-80, 0, 0))],
        # Tucked into a ball.
        KL: [(0, (110, 0, 0))], KR: [(0, (110, 0, 0))],
        FL: [(0, (-90, 0, 0))], FR: [(0, (-90, 0, 0))],
    }, swing([(0, MODEL_Y, 0), (0, 4, 0), (0, 4, 0), (0, MODEL_Y, 0)], 0.6)),
    "giant_death": giant_clip(1.2, False, {
        "Model": [(0, (0, 0, 0)), (1.0, (-90, 0, 0))],
        AL: [(0, (0, 0, 0)), (1.0, (-60, 0, -50))],
        AR: [(0, (0, 0, 0)), (1.0, (-60, 0, 50))],
        LL: [(0, (0, 0, 0)), (1.0, (-10, 0, -10))],
    }, [(0, (0, MODEL_Y, 0)), (1.0, (0, 2.6, 0))]),
    # The ground slam: hands up, then down on the ground as the power strikes (0.5 s).
    "giant_slam": giant_clip(1.0, False, {
        UP: [(0, (0, 0, 0)), (0.3, (-12, 0, 0)), (0.5, (30, 0, 0)), (1.0, (0, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.3, (-175, 0, -10)), (0.5, (-35, 0, 0)), (1.0, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.3, (-175, 0, 10)), (0.5, (-35, 0, 0)), (1.0, (0, 0, 0))],
        LL: [(0, (0, 0, 0)), (0.5, (-25, 0, 0)), (1.0, (0, 0, 0))],
    }, [(0, (0, MODEL_Y, 0)), (0.5, (0, MODEL_Y - 1.5, 0)), (1.0, (0, MODEL_Y, 0))]),
    # The throw: the bolt leaves at 0.3 s.
    "giant_throw": giant_clip(0.8, False, {
        UP: [(0, (0, 0, 0)), (0.15, (0, 30, 0)), (0.3, (8, -25, 0)), (0.8, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.15, (55, 0, 20)), (0.3, (-100, 0, 0)), (0.8, (0, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.15, (-60, 0, -20)), (0.8, (0, 0, 0))],
    }),
    # The tornado call: a spin with the arms out.
    "giant_summon": giant_clip(1.0, False, {
        UP: swing([(0, 0, 0), (0, 120, 0), (0, 240, 0), (0, 360, 0)], 0.6) + [(1.0, (0, 360, 0))],
        AL: [(0, (0, 0, 0)), (0.2, (-90, 0, -10)), (0.8, (-150, 0, 0)), (1.0, (0, 0, 0))],
        AR: [(0, (0, 0, 0)), (0.2, (-90, 0, 10)), (0.8, (-150, 0, 0)), (1.0, (0, 0, 0))],
    }),
    # Into the car: hands together high, then a two-handed blow, crouching.
    "giant_transform": giant_clip(1.0, False, {
        UP: [(0, (0, 0, 0)), (0.35, (-10, 0, 0)), (0.65, (40, 0, 0)), (1.0, (45, 0, 0))],
        AL: [(0, (0, 0, 0)), (0.35, (-170, 0, 12)), (0.65, (-40, 0, 8)), (1.0, (-40, 0, 8))],
        AR: [(0, (0, 0, 0)), (0.35, (-170, 0, -12)), (0.65, (-40, 0, -8)), (1.0, (-40, 0, -8))],
        LL: [(0, (0, 0, 0)), (1.0, (-40, 0, 0))],
        LR: [(0, (0, 0, 0)), (1.0, (-40, 0, 0))],
        KL: [(0, (0, 0, 0)), (1.0, (70, 0, 0))],
        KR: [(0, (0, 0, 0)), (1.0, (70, 0, 0))],
    }, [(0, (0, MODEL_Y, 0)), (1.0, (0, MODEL_Y - 2.5, 0))]),
    # Out of the car: rising from a crouch with a two-handed grab.
    "giant_grab": giant_clip(0.8, False, {
        UP: [(0, (35, 0, 0)), (0.4, (10, 0, 0)), (0.8, (0, 0, 0))],
        AL: [(0, (-40, 0, 0)), (0.4, (-95, 0, 20)), (0.6, (-80, 0, -5)), (0.8, (0, 0, 0))],
        AR: [(0, (-40, 0, 0)), (0.4, (-95, 0, -20)), (0.6, (-80, 0, 5)), (0.8, (0, 0, 0))],
        LL: [(0, (-35, 0, 0)), (0.6, (0, 0, 0))],
        LR: [(0, (-35, 0, 0)), (0.6, (0, 0, 0))],
        KL: [(0, (60, 0, 0)), (0.6, (0, 0, 0))],
        KR: [(0, (60, 0, 0)), (0.6, (0, 0, 0))],
    }, [(0, (0, MODEL_Y - 2, 0)), (0.6, (0, MODEL_Y, 0))]),
    "giant_victory": giant_clip(1.6, True, {
        UP: swing([(-6, 0, 0), (-10, 0, 0), (-6, 0, 0)], 1.6),
        AL: swing([(-165, 0, -15), (-150, 0, -25), (-165, 0, -15)], 1.6),
        AR: swing([(-165, 0, 15), (-150, 0, 25), (-165, 0, 15)], 1.6),
    }, swing([(0, MODEL_Y, 0), (0, MODEL_Y + 1.2, 0), (0, MODEL_Y, 0)], 1.6)),
}

EL, ER, ELL, ELR = "Model/ArmL", "Model/ArmR", "Model/LegL", "Model/LegR"
EKL, EKR, EFL, EFR = "Model/LegL/ShinL", "Model/LegR/ShinR", "Model/ArmL/ForearmL", "Model/ArmR/ForearmR"
ENEMY_CLIPS = {
    "enemy_idle": enemy_clip(2.0, True, {
        EL: swing([(0, 0, -5), (-6, 0, -8), (0, 0, -5)], 2.0),
        ER: swing([(0, 0, 5), (-6, 0, 8), (0, 0, 5)], 2.0),
    }),
    "enemy_walk": enemy_clip(0.7, True, {
        EL: swing([(28, 0, -5), (-28, 0, -5), (28, 0, -5)], 0.7),
        ER: swing([(-28, 0, 5), (28, 0, 5), (-28, 0, 5)], 0.7),
        ELL: swing([(-28, 0, 0), (28, 0, 0), (-28, 0, 0)], 0.7),
        ELR: swing([(28, 0, 0), (-28, 0, 0), (28, 0, 0)], 0.7),
        EKL: swing([(8, 0, 0), (25, 0, 0), (55, 0, 0), (20, 0, 0), (8, 0, 0)], 0.7),
        EKR: swing([(55, 0, 0), (20, 0, 0), (8, 0, 0), (25, 0, 0), (55, 0, 0)], 0.7),
        EFL: [(0, (-35, 0, 0))], EFR: [(0, (-35, 0, 0))],
    }),
    "enemy_attack": enemy_clip(0.6, False, {
        ER: [(0, (0, 0, 0)), (0.2, (-160, 0, 10)), (0.4, (-50, 0, 0)), (0.6, (0, 0, 0))],
        EL: [(0, (0, 0, 0)), (0.2, (-140, 0, -10)), (0.4, (-50, 0, 0)), (0.6, (0, 0, 0))],
        EFR: [(0, (0, 0, 0)), (0.2, (-60, 0, 0)), (0.4, (0, 0, 0))],
        EFL: [(0, (0, 0, 0)), (0.2, (-60, 0, 0)), (0.4, (0, 0, 0))],
    }),
    "enemy_death": enemy_clip(0.9, False, {
        "Model": [(0, (0, 0, 0)), (0.8, (-90, 0, 0))],
        EL: [(0, (0, 0, 0)), (0.8, (-40, 0, -60))],
        ER: [(0, (0, 0, 0)), (0.8, (-40, 0, 60))],
    }, [(0, (0, 0, 0)), (0.8, (0, 0.7, 0))]),
    "prisoner_idle": enemy_clip(3.0, True, {
        "Model": swing([(8, 0, 0), (10, 0, 3), (8, 0, 0)], 3.0),
        EL: [(0, (-20, 0, 10))], ER: [(0, (-20, 0, -10))],
    }),
    "prisoner_cheer": enemy_clip(0.8, True, {
        EL: swing([(-170, 0, -20), (-150, 0, -30), (-170, 0, -20)], 0.8),
        ER: swing([(-170, 0, 20), (-150, 0, 30), (-170, 0, 20)], 0.8),
    }, swing([(0, 0, 0), (0, 1.2, 0), (0, 0, 0)], 0.8)),
}


def giant_controller():
    exits = ["Attack1", "Attack2", "Attack3", "StrongAttack", "Roll", "SpecialAttackPower", "KB_Projectile_3",
             "Attack25", "Giant2HandSlamSwing", "Giant2HandGrab"]
    states = [
        {"name": "Idle", "clip": "giant_idle"},
        {"name": "Locomotion", "clip": "giant_run"},
        {"name": "Jump", "clip": "giant_jump"},
        {"name": "Fly", "clip": "giant_fly", "loop": True},
        {"name": "Attack1", "clip": "giant_attack1"},
        {"name": "Attack2", "clip": "giant_attack2"},
        {"name": "Attack3", "clip": "giant_attack3"},
        {"name": "StrongAttack", "clip": "giant_strong"},
        {"name": "Roll", "clip": "giant_roll"},
        {"name": "Death", "clip": "giant_death"},
        {"name": "SpecialAttackPower", "clip": "giant_slam"},
        {"name": "KB_Projectile_3", "clip": "giant_throw"},
        {"name": "Attack25", "clip": "giant_summon"},
        {"name": "Giant2HandSlamSwing", "clip": "giant_transform"},
        {"name": "Giant2HandGrab", "clip": "giant_grab"},
        {"name": "Victory11", "clip": "giant_victory", "loop": True},
    ]
    transitions = [
        {"from": "any", "to": "Fly", "blend": 0.3, "conditions": [{"parameter": "IsFlying", "equals": True}]},
        {"from": "Fly", "to": "Idle", "blend": 0.3, "conditions": [{"parameter": "IsFlying", "equals": False}]},
        {"from": "Idle", "to": "Locomotion", "blend": 0.2,
         "conditions": [{"parameter": "InputMagnitude", "greater": 0.1}]},
        {"from": "Locomotion", "to": "Idle", "blend": 0.2,
         "conditions": [{"parameter": "InputMagnitude", "less": 0.1}]},
        {"from": "Jump", "to": "Idle", "blend": 0.2, "hasExitTime": True, "exitTime": 1.0,
         "conditions": [{"parameter": "IsGrounded", "equals": True}]},
    ]
    for state in exits:
        transitions.append({"from": state, "to": "Idle", "blend": 0.15, "hasExitTime": True, "exitTime": 1.0})
    parameters = [{"name": n, "type": "float", "default": 0} for n in
                  ("InputMagnitude", "InputHorizontal", "InputVertical")]
    parameters += [{"name": "IsGrounded", "type": "bool", "default": True}]
    parameters += [{"name": n, "type": "bool", "default": False} for n in
                   ("IsCrouching", "IsStrafing", "IsSprinting", "IsFlying")]
    return {"parameters": parameters, "states": states, "default": "Idle", "transitions": transitions}


def enemy_controller():
    return {
        "parameters": [{"name": "InputMagnitude", "type": "float", "default": 0},
                       {"name": "IsGrounded", "type": "bool", "default": True}],
        "states": [{"name": "Idle", "clip": "enemy_idle"}, {"name": "Walk", "clip": "enemy_walk"},
                   {"name": "Attack", "clip": "enemy_attack"}, {"name": "Death", "clip": "enemy_death"}],
        "default": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Walk", "blend": 0.2,
             "conditions": [{"parameter": "InputMagnitude", "greater": 0.05}]},
            {"from": "Walk", "to": "Idle", "blend": 0.2,
             "conditions": [{"parameter": "InputMagnitude", "less": 0.05}]},
            {"from": "Attack", "to": "Idle", "blend": 0.1, "hasExitTime": True, "exitTime": 1.0},
        ],
    }


def prisoner_controller():
    return {"states": [{"name": "Idle", "clip": "prisoner_idle"}, {"name": "Victory11", "clip": "prisoner_cheer"}],
            "default": "Idle"}


FX_CLIPS = {
    # The tornado button's gauge: empty to full in 10 s, each time the button is switched on.
    # Shown for 4 s, then folded away: the banner's image empties and its text shrinks to nothing.
    "power_unlocked": {"length": 4.5, "loop": False,
                       "properties": [{"path": "", "component": "Image", "field": "fillAmount",
                                       "keys": [[0, 1], [4, 1], [4.5, 0]]},
                                      {"path": "", "component": "Text", "field": "fontSize",
                                       "keys": [[0, 30], [4, 30], [4.3, 0]]}]},
    "tornado_gauge": {"length": 10, "loop": False,
                      "properties": [{"path": "", "component": "Image", "field": "fillAmount",
                                      "keys": [[0, 0], [10, 1]]}]},
    "fx_slam": {"length": 1.4, "loop": False, "tracks": [
        {"path": "Wave", "scale": [[0, [1, 1, 1]], [0.5, [22, 2.5, 22]], [1.4, [34, 0.3, 34]]]},
        {"path": "Flash", "scale": [[0, [4, 2, 4]], [0.25, [16, 8, 16]], [0.7, [0.05, 0.05, 0.05]]]}]},
    "fx_victory": {"length": 1.6, "loop": True, "tracks": [
        {"path": "", "scale": [[0, [0.6, 0.6, 0.6]], [0.8, [1.25, 1.25, 1.25]], [1.6, [0.6, 0.6, 0.6]]],
         "rotation": [[0, [0, 0, 0]], [0.8, [0, 0, 180]], [1.6, [0, 0, 360]]]}]},
    "fx_pickup_bob": {"length": 2.0, "loop": True, "tracks": [
        {"path": "Item", "position": [[0, [0, 5, 0]], [1.0, [0, 6.5, 0]], [2.0, [0, 5, 0]]]}]},
}


def write_animations(out):
    for name, clip in list(GIANT_CLIPS.items()) + list(ENEMY_CLIPS.items()) + list(FX_CLIPS.items()):
        out.put("animations/%s.json" % name, clip)
    out.put("animations/giant_controller.json", giant_controller())
    out.put("animations/enemy_controller.json", enemy_controller())
    out.put("animations/prisoner_controller.json", prisoner_controller())


# ---------------------------------------------------------------------------
# Heroes


class Giant:
    """One hero: look, size and the values that make it play differently."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


GIANTS = [
    Giant(key="basalt", eyes="glow_orange", name="Basalt", height=15.6, radius=3.0, mass=520,
          hip=7.0, waist=7.0, shoulder=12.8, sx=4.6, lx=1.8, arm=8.2, fist_r=3.0, foot_r=2.6,
          body=(0.36, 0.34, 0.33), trim=(0.2, 0.19, 0.2), accent=(0.95, 0.45, 0.1),
          health=150, walk=5, run=11, sprint=16, light=0.55, strong=1.0, jump=6, fly=24, fly_r=5.5,
          tornado="rock"),
    Giant(key="zephyra", eyes="glow_cyan", name="Zephyra", height=18.8, radius=2.3, mass=380,
          hip=8.8, waist=8.8, shoulder=14.6, sx=2.9, lx=1.2, arm=8.0, fist_r=2.4, foot_r=2.2,
          body=(0.92, 0.94, 0.97), trim=(0.25, 0.55, 0.95), accent=(0.3, 0.65, 1.0),
          health=100, walk=7, run=16, sprint=24, light=0.4, strong=0.8, jump=9, fly=40, fly_r=4.5,
          tornado="wind"),
    Giant(key="verdant", eyes="glow_green", name="Verdant", height=18.0, radius=2.8, mass=460,
          hip=7.5, waist=7.5, shoulder=13.3, sx=3.7, lx=1.6, arm=7.8, fist_r=2.7, foot_r=2.4,
          body=(0.27, 0.55, 0.22), trim=(0.4, 0.27, 0.15), accent=(0.35, 0.8, 0.25),
          health=130, walk=6, run=13, sprint=19, light=0.5, strong=0.9, jump=7, fly=30, fly_r=5.0,
          tornado="leaf"),
    Giant(key="voltaic", eyes="glow_cyan", name="Voltaic", height=14.2, radius=2.8, mass=440,
          hip=5.6, waist=5.6, shoulder=10.3, sx=4.0, lx=1.9, arm=6.4, fist_r=2.5, foot_r=2.3,
          body=(0.95, 0.8, 0.15), trim=(0.45, 0.2, 0.7), accent=(0.75, 0.4, 1.0),
          health=115, walk=6.5, run=15, sprint=22, light=0.42, strong=0.85, jump=8, fly=34, fly_r=4.5,
          tornado="storm"),
]

# Where the powers start, on every hero.
AIM_HEIGHT = 5.5
PROJECTILE_OFFSET = (0, 0, 5)


def hero_prefab(g):
    root = Node(g.name, tag="Player")
    root.comp("Rigidbody", mass=g.mass, drag=0, angularDrag=0.05)
    root.comp("CapsuleCollider", radius=g.radius, height=g.height, center=[0, g.height / 2, 0])
    root.comp("FlyingController",
              maxHealth=g.health, healthRecovery=0, healthRecoveryDelay=4,
              maxStamina=200, staminaRecovery=25, staminaRecoveryDelay=1,
              sprintStamina=20, jumpStamina=20, rollStamina=20, attackStamina=5,
              walkSpeed=g.walk, runningSpeed=g.run, sprintSpeed=g.sprint, strafeSpeed=g.walk + 2,
              rotationSpeed=360, jumpHeight=g.jump, jumpTimer=0.3, airSpeed=g.run, airSmooth=4,
              extraGravity=25, groundMinDistance=0.3, groundMaxDistance=1.2, slopeLimit=50,
              hardLandingHeight=40, hardLandingDuration=0.6, rollSpeed=g.run * 1.6, rollDuration=0.6,
              lightAttackTime=g.light, strongAttackTime=g.strong, hitWindowBegin=0.3, hitWindowEnd=0.75,
              animationBlend=0.12,
              flyStaminaIdle=0, flyStaminaMove=8, flyForward=g.fly, flyUpDownForce=40, flyForceLerp=2.5,
              flyColliderRadius=g.fly_r)
    root.comp("FlyingInput",
              flyInput={"key": "x", "joystick": "x", "screen": "Fly"},
              flyUpInput={"key": "space", "joystick": "a", "screen": "FlyUp"},
              flyDownInput={"key": "left shift", "joystick": "b", "screen": "FlyDown"})
    root.comp("Animator", controller="giant_controller")

    model = root.child("Model", position=[0, MODEL_Y, 0])
    # The hit spheres hang from the knees and elbows, so kicks and punches
    # land where the model's feet and fists are.
    for side, sign in (("L", -1), ("R", 1)):
        leg = model.child("Leg" + side, position=[sign * g.lx, g.hip - MODEL_Y, 0])
        shin = leg.child("Shin" + side, position=[0, -g.hip * 0.5, 0])
        foot = shin.child("Foot", tag="E_Plane", position=[0, -g.hip * 0.5 + 1.0, 0.8])
        foot.comp("SphereCollider", isTrigger=True, radius=g.foot_r)
    upper = model.child("Upper", position=[0, g.waist - MODEL_Y, 0])
    for side, sign in (("L", -1), ("R", 1)):
        arm = upper.child("Arm" + side, position=[sign * g.sx, g.shoulder - g.waist, 0])
        forearm = arm.child("Forearm" + side, position=[0, -g.arm * 0.5, 0])
        fist = forearm.child("Fist", tag="E_Plane", position=[0, -g.arm * 0.5, 0])
        fist.comp("SphereCollider", isTrigger=True, radius=g.fist_r)
    # The body: a skinned model whose joints are the pivots above
    # (tools/art/giants.py builds it around the same numbers).
    root.comp("MeshRenderer", model="giants/" + g.key)

    # Points the powers and the transformation use, found by their tags.
    root.child("SlamPoint", tag="particle_Obj_1", position=[0, 0.2, 7])
    aim = root.child("Aim", tag="paticle_location", position=[0, AIM_HEIGHT, 0])
    aim.child("Muzzle", tag="particle_Obj_2", position=list(PROJECTILE_OFFSET))
    root.child("TornadoPoint", tag="tornado_location", position=[0, 0, 14])
    root.child("CarPoint", tag="car_position", position=[0, 0.5, 0])
    return root


# ---------------------------------------------------------------------------
# Cars

# A giant's car: a car's shapes drawn at this scale, with wheels and body to match.
CAR_SCALE = 1.8
WHEELS = (("WheelFL", -2.55, 3.6), ("WheelFR", 2.55, 3.6), ("WheelRL", -2.55, -3.6), ("WheelRR", 2.55, -3.6))
WHEEL_FIELDS = ("wheelFrontLeft", "wheelFrontRight", "wheelRearLeft", "wheelRearRight")


def car_body(g, body):
    c, t, a = g.body, g.trim, g.accent
    if g.key == "basalt":  # a heavy off-road truck
        mesh(body, "Chassis", "box", (0, 2.2, 0), (5.2, 1.8, 10.6), t)
        mesh(body, "Cab", "box", (0, 3.9, 1.2), (4.6, 1.8, 4.2), c)
        mesh(body, "Bed", "box", (0, 3.4, -3.1), (4.8, 0.8, 4.0), c)
        mesh(body, "Window", "box", (0, 4.0, 3.35), (4.0, 1.1, 0.1), (0.1, 0.12, 0.15))
        mesh(body, "Bumper", "box", (0, 1.8, 5.5), (5.4, 0.8, 0.6), (0.12, 0.12, 0.12))
        mesh(body, "StripeL", "box", (-2.63, 2.6, 0), (0.08, 0.3, 9.6), material="glow_orange", shadows=False)
        mesh(body, "StripeR", "box", (2.63, 2.6, 0), (0.08, 0.3, 9.6), material="glow_orange", shadows=False)
        mesh(body, "RoofLights", "box", (0, 4.9, 1.8), (3.6, 0.3, 0.4), material="glow_gold", shadows=False)
    elif g.key == "zephyra":  # a low racer
        mesh(body, "Chassis", "box", (0, 1.9, 0), (5.0, 1.2, 11.0), c)
        mesh(body, "Nose", "box", (0, 1.8, 4.9), (4.6, 0.9, 1.8), t, rot=(12, 0, 0))
        mesh(body, "Canopy", "sphere", (0, 2.8, -0.4), (3.2, 1.6, 4.6), (0.15, 0.3, 0.5))
        mesh(body, "Spoiler", "box", (0, 3.4, -5.0), (5.2, 0.25, 1.3), t)
        mesh(body, "StrutL", "box", (-1.8, 2.8, -5.0), (0.25, 1.0, 0.6), t)
        mesh(body, "StrutR", "box", (1.8, 2.8, -5.0), (0.25, 1.0, 0.6), t)
        mesh(body, "Stripe", "box", (0, 2.52, 0.5), (0.9, 0.05, 10.2), material="glow_gold", shadows=False)
    elif g.key == "verdant":  # a jeep with a roll cage
        mesh(body, "Chassis", "box", (0, 2.3, 0), (5.0, 1.8, 9.8), c)
        mesh(body, "Hood", "box", (0, 3.3, 2.9), (4.6, 0.4, 3.8), t)
        for i, z in enumerate((1.0, -1.5, -4.0)):
            mesh(body, "Bar%d" % i, "box", (0, 4.9, z), (4.8, 0.3, 0.3), t)
        mesh(body, "PostL", "box", (-2.3, 4.0, -1.5), (0.3, 1.8, 5.3), t)
        mesh(body, "PostR", "box", (2.3, 4.0, -1.5), (0.3, 1.8, 5.3), t)
        mesh(body, "Spare", "cylinder", (0, 3.0, -5.2), (2.0, 0.6, 2.0), (0.08, 0.08, 0.08), rot=(90, 0, 0))
        mesh(body, "Leaf", "box", (0, 3.55, 2.9), (1.2, 0.05, 1.8), material="glow_green", shadows=False)
    else:  # a muscle car with lightning stripes
        mesh(body, "Chassis", "box", (0, 2.1, 0), (5.2, 1.5, 11.0), c)
        mesh(body, "Roof", "box", (0, 3.4, -0.8), (4.2, 1.2, 4.4), t)
        mesh(body, "Scoop", "box", (0, 3.0, 2.8), (1.6, 0.5, 2.0), t)
        mesh(body, "BoltL", "box", (-1.2, 2.88, 2.6), (0.4, 0.05, 4.5), material="glow_cyan", rot=(0, 25, 0),
             shadows=False)
        mesh(body, "BoltR", "box", (1.2, 2.88, 2.6), (0.4, 0.05, 4.5), material="glow_cyan", rot=(0, -25, 0),
             shadows=False)
        mesh(body, "Exhaust", "cylinder", (1.6, 1.6, -5.6), (0.6, 0.8, 0.6), (0.3, 0.3, 0.32), rot=(90, 0, 0))
    mesh(body, "HeadlightL", "box", (-1.7, 2.3, 5.35), (1.0, 0.5, 0.2), material="glow_white", shadows=False)
    mesh(body, "HeadlightR", "box", (1.7, 2.3, 5.35), (1.0, 0.5, 0.2), material="glow_white", shadows=False)
    mesh(body, "TailL", "box", (-1.8, 2.3, -5.35), (1.0, 0.4, 0.2), material="glow_red", shadows=False)
    mesh(body, "TailR", "box", (1.8, 2.3, -5.35), (1.0, 0.4, 0.2), material="glow_red", shadows=False)


def car_prefab(g):
    name = g.name + "Car"
    k = CAR_SCALE
    # Police cars chase what carries this tag while the hero drives.
    root = Node(name, tag="PlayerCar")
    root.comp("Rigidbody", mass=6000, drag=0.05, angularDrag=0.5)
    root.comp("BoxCollider", size=[5.2 * k, 2.2 * k, 11 * k], center=[0, 2.3 * k, 0])
    root.comp("VehicleController", motorForce=80000, brakeForce=100000, maxSteerAngle=30, maxSpeed=40,
              wheelRadius=1.1 * k, suspensionRestLength=0.7 * k, suspensionStiffness=25, frictionSlip=3,
              rollInfluence=0.05, boostForce=60000, boostTank=4, boostRefillRate=0.5,
              boostEffect=Ref(name + "/BoostFlame"),
              **{field: Ref(name + "/" + w) for (w, _, _), field in zip(WHEELS, WHEEL_FIELDS)})
    car_body(g, root.child("Body", scale=[k, k, k]))
    # Exhaust flames behind the car while it boosts, left in the air as it pulls away.
    flame = root.child("BoostFlame", position=[0, 1.9 * k, -5.8 * k], active=False)
    particles(flame, (0.55, 0.8, 1.0, 1), (1.0, 0.45, 0.1, 0), rate=70, radius=0.8, velocity=[0, 1.5, -14],
              spread=2.5, drag=3, lifetime=0.45, startSize=2.6, endSize=0.8, additive=True, texture="@spark",
              maxParticles=40)
    # The bumper hits enemies it drives into, as a giant's fist does.
    ram = root.child("Ram", tag="E_Plane", position=[0, 2.3 * k, 5.6 * k])
    ram.comp("BoxCollider", isTrigger=True, size=[5.4 * k, 3 * k, 2.4 * k])
    for wheel, x, z in WHEELS:
        w = root.child(wheel, position=[x * k, 1.2 * k, z * k], scale=[k, k, k])
        mesh(w, "Tyre", "cylinder", (0, 0, 0), (2.2, 1.0, 2.2), (0.07, 0.07, 0.08), rot=(0, 0, 90))
        mesh(w, "Rim", "cylinder", (0.05 if x > 0 else -0.05, 0, 0), (1.2, 1.04, 1.2), g.accent, rot=(0, 0, 90))
    return root


# ---------------------------------------------------------------------------
# Tornadoes and power effects

def tornado_prefab(g):
    root = Node(g.name + "Tornado", tag="E_Plane")
    root.comp("Rigidbody", mass=0.05, drag=2, angularDrag=0, useGravity=False)
    root.comp("CapsuleCollider", isTrigger=True, radius=7, height=32, center=[0, 16, 0])
    root.comp("move_tornado")
    root.comp("AudioSource", clip="tornado", playOnAwake=True, volume=0.8)
    funnel = root.child("Funnel")
    funnel.comp("RotatingPart", speed={"rock": 260, "wind": 420, "leaf": 320, "storm": 520}[g.tornado],
                axis=[0, 1, 0])
    debris = root.child("Debris")
    debris.comp("RotatingPart", speed=-180, axis=[0, 1, 0])
    style = g.tornado
    segments = 7
    for i in range(segments):
        t = i / (segments - 1)
        y = 2 + i * 4.2
        w = 3 + 13 * t ** 1.4
        # Thin bands: the dust around them makes the body of the funnel.
        if style == "rock":
            shape, color = "cylinder", [(0.45, 0.38, 0.3), (0.6, 0.5, 0.38)][i % 2]
            size = (w, 1.3, w)
        elif style == "wind":
            shape, color = "cone", [(0.85, 0.93, 1.0), (0.6, 0.8, 1.0)][i % 2]
            size = (w * 0.85, 2.2, w * 0.85)
        elif style == "leaf":
            shape, color = "cone", [(0.3, 0.6, 0.25), (0.5, 0.75, 0.3)][i % 2]
            size = (w, 1.8, w)
        else:
            shape, color = "cylinder", [(0.4, 0.22, 0.7), (0.62, 0.4, 0.95)][i % 2]
            size = (w * 0.9, 1.2, w * 0.9)
        # Upside-down cones, each wider than the one below, make the funnel.
        mesh(funnel, "Ring%d" % i, shape, (0.4 * math.sin(i), y, 0.4 * math.cos(i)), size, color,
             rot=(180, i * 25, 0), shadows=i % 2 == 0)
    bits = 10
    for i in range(bits):
        a = 2 * math.pi * i / bits
        rad = 6 + 5 * ((i * 7) % 3)
        y = 3 + (i * 11) % 24
        pos = (rad * math.cos(a), y, rad * math.sin(a))
        if style == "rock":
            mesh(debris, "Bit%d" % i, "box", pos, (1.6, 1.2, 1.4), (0.3, 0.27, 0.25), rot=(i * 30, i * 45, 0))
        elif style == "wind":
            mesh(debris, "Bit%d" % i, "sphere", pos, (1.2, 1.2, 1.2), material="glow_white", shadows=False)
        elif style == "leaf":
            mesh(debris, "Bit%d" % i, "box", pos, (2.2, 0.15, 1.2), (0.35, 0.7, 0.2), rot=(i * 20, i * 40, 30))
        else:
            mesh(debris, "Bit%d" % i, "box", pos, (0.4, 3.2, 0.4), material="glow_gold", rot=(25, i * 36, 20),
                 shadows=False)
    if style == "storm":
        mesh(funnel, "Eye", "sphere", (0, 30, 0), (5, 3, 5), material="glow_purple", shadows=False)
    # Dust and bits drawn up the funnel, widening as they rise, left behind as it moves.
    dust = {"rock": (0.58, 0.5, 0.4, 0.8), "wind": (0.9, 0.95, 1.0, 0.7), "leaf": (0.45, 0.7, 0.3, 0.75),
            "storm": (0.6, 0.45, 0.95, 0.75)}[style]
    particles(root.child("Dust", position=[0, 1, 0]), dust, rate=20, radius=3, velocity=[0, 10, 0], spread=3.5,
              swirl=260, lifetime=2.7, startSize=5, endSize=11, maxParticles=54)
    if style == "storm":
        particles(root.child("Sparks", position=[0, 8, 0]), (0.8, 0.7, 1.0, 1), rate=14, radius=8,
                  velocity=[0, 3, 0], spread=2, swirl=400, lifetime=0.6, startSize=2.2, endSize=0.6, additive=True,
                  texture="@spark", maxParticles=20)
    return root


def slam_prefab():
    root = Node("GroundSlam")
    root.comp("Animation", clip="fx_slam")
    # The power turns its copies 90 degrees about x; these holders turn them back flat.
    wave = root.child("Wave", rotation=[-90, 0, 0])
    for i in range(16):
        a = 2 * math.pi * i / 16
        mesh(wave, "Shard%d" % i, "box", (math.cos(a), 0.4, math.sin(a)), (0.14, 1.0, 0.14),
             material="glow_orange" if i % 2 == 0 else None, color=None if i % 2 == 0 else (0.45, 0.38, 0.32),
             rot=(0, -math.degrees(a), 0), shadows=False)
    flash = root.child("Flash", rotation=[-90, 0, 0])
    mesh(flash, "Glow", "sphere", (0, 0, 0), (1, 0.5, 1), material="glow_gold", shadows=False)
    # A ring of dust thrown out along the ground and sparks thrown up.
    particles(flash.child("Dust"), (0.62, 0.55, 0.46, 0.7), rate=0, burst=36, radius=3, velocity=[0, 2, 0],
              spread=14, drag=2.5, lifetime=1.3, startSize=4, endSize=10, maxParticles=36)
    particles(flash.child("Sparks"), (1.0, 0.75, 0.35, 1), (1.0, 0.3, 0.05, 0), rate=0, burst=24, radius=2,
              velocity=[0, 10, 0], spread=8, gravity=22, lifetime=0.9, startSize=1.6, endSize=0.4, additive=True,
              texture="@spark", maxParticles=24)
    return root


def crack_prefab():
    root = Node("GroundCrack", tag="E_Plane")
    # Turned 90 degrees about x by the power: local z points down, so this box
    # lies flat, 36 across and 8 high.
    root.comp("BoxCollider", isTrigger=True, size=[36, 36, 8], center=[0, 0, -3])
    cracks = root.child("Cracks", rotation=[-90, 0, 0])
    for i in range(9):
        length = 8 + (i * 5) % 9
        a = i * 40
        r = length / 2 + 1.5
        mesh(cracks, "Crack%d" % i, "box", (r * math.sin(math.radians(a)), 0.03, r * math.cos(math.radians(a))),
             (1.1, 0.08, length), (0.08, 0.06, 0.05), rot=(0, a, 0), shadows=False)
        mesh(cracks, "Ember%d" % i, "box",
             (r * math.sin(math.radians(a)), 0.06, r * math.cos(math.radians(a))),
             (0.35, 0.06, length * 0.8), material="glow_orange", rot=(0, a, 0), shadows=False)
    return root


def projectile_prefab():
    root = Node("EnergyBolt", tag="E_Plane")
    root.comp("Rigidbody", mass=0.5, drag=1, angularDrag=0, useGravity=False)
    root.comp("SphereCollider", isTrigger=True, radius=2.6)
    root.comp("move_ball")
    mesh(root, "Core", "sphere", (0, 0, 0), (2.4, 2.4, 2.4), material="glow_cyan", shadows=False)
    for k, (axis, speed) in enumerate((([0, 0, 1], 720), ([1, 0, 0], -540))):
        ring = root.child("Ring%d" % k)
        ring.comp("RotatingPart", speed=speed, axis=axis)
        for i in range(6):
            a = 2 * math.pi * i / 6
            p = (2.2 * math.cos(a), 2.2 * math.sin(a), 0) if k == 0 else (0, 2.2 * math.cos(a), 2.2 * math.sin(a))
            mesh(ring, "Spark%d" % i, "box", p, (0.5, 0.5, 0.5), material="glow_white", shadows=False)
    mesh(root, "Trail", "cone", (0, 0, -2.6), (1.6, 3.4, 1.6), material="glow_blue", rot=(-90, 0, 0), shadows=False)
    # Sparks left hanging in the air behind it.
    particles(root.child("Sparks"), (0.5, 0.9, 1.0, 1), (0.2, 0.4, 1.0, 0), rate=45, radius=1.2, velocity=[0, 0, 0],
              spread=1.5, lifetime=0.5, startSize=2.2, endSize=0.5, additive=True, texture="@spark", maxParticles=30)
    return root


# ---------------------------------------------------------------------------
# Enemies

ENEMY_LAYER = 9


class EnemyKind:
    def __init__(self, **kw):
        self.__dict__.update(kw)


def _kind(key, name, **kw):
    base = dict(key=key, name=name, scale=1.0, health=100, damage=6, score=100, chase=7.5, cooldown=2.2, reach=None,
                sight=70, look="person", skin=(0.85, 0.66, 0.5), legs=(0.12, 0.12, 0.14), gun=None, alternate=None,
                voice=("grunt_alert", "punch", "enemy_fall"))
    base.update(kw)
    return EnemyKind(**base)


# What each kind is in play: melee grunts, fast runners, heavy brutes, gunners
# that shoot from range, police on foot, prison guards, police cars that chase
# the hero's car too, and drones that fly.
ENEMY_KINDS = {
    "grunt": _kind("grunt", "Grunt", body=(0.72, 0.13, 0.1), marker=(1.0, 0.25, 0.2)),
    "runner": _kind("runner", "Runner", scale=0.85, health=50, damage=4, score=80, chase=15, cooldown=1.2,
                    body=(0.55, 0.75, 0.15), legs=(0.2, 0.22, 0.1), marker=(0.7, 1.0, 0.2),
                    voice=("runner_alert", "punch", "enemy_fall")),
    "brute": _kind("brute", "Brute", scale=1.6, health=300, damage=14, score=300, chase=5.5, cooldown=2.6,
                   body=(0.86, 0.46, 0.1), legs=(0.25, 0.2, 0.16), skin=(0.6, 0.45, 0.35), marker=(1.0, 0.6, 0.1),
                   voice=("brute_roar", "punch", "enemy_fall")),
    "gunner": _kind("gunner", "Gunner", health=80, damage=0, score=150, chase=6, reach=36, sight=85,
                    body=(0.2, 0.32, 0.18), legs=(0.15, 0.17, 0.12), marker=(0.3, 0.9, 0.4),
                    gun=dict(range=60, interval=2.2, speed=45, damage=7, muzzle=5.0),
                    voice=("grunt_alert", "gun_shot", "enemy_fall")),
    "officer": _kind("officer", "Officer", damage=7, score=150, chase=9, body=(0.15, 0.25, 0.72),
                     legs=(0.1, 0.12, 0.25), skin=(0.8, 0.62, 0.48), marker=(0.3, 0.5, 1.0)),
    "guard": _kind("guard", "Guard", health=120, damage=7, score=120, chase=7, body=(0.55, 0.57, 0.62),
                   legs=(0.3, 0.32, 0.35), skin=(0.4, 0.42, 0.46), marker=(0.8, 0.8, 0.85)),
    "cruiser": _kind("cruiser", "Cruiser", health=150, damage=10, score=200, chase=18, cooldown=1.6, reach=11,
                     look="car", body=(0.1, 0.12, 0.2), marker=(0.35, 0.55, 1.0), alternate="PlayerCar",
                     voice=("siren", "crash", "crash")),
    "drone": _kind("drone", "Drone", health=60, damage=0, score=150, chase=10, reach=24, look="drone", sight=90,
                   body=(0.25, 0.27, 0.3), marker=(1.0, 0.4, 0.9),
                   gun=dict(range=70, interval=2.6, speed=40, damage=5, muzzle=0.0),
                   voice=("drone_buzz", "gun_shot", "crash")),
}
# Where a drone's body hovers over its feet while the hero stands.
DRONE_HOVER = 26


def person(model, k):
    """The prisoner's greybox figure, on the pivots the enemies' clips move."""
    mesh(model, "Body", "capsule", (0, 4.1, 0), (2.3, 3.4, 1.6), k.body)
    mesh(model, "Belt", "box", (0, 3.0, 0), (2.2, 0.4, 1.5), k.legs)
    mesh(model, "Head", "sphere", (0, 6.3, 0), (1.4, 1.5, 1.4), k.skin)
    for leg, arm in person_pivots(model):
        mesh(leg, "Leg", "box", (0, -1.45, 0), (0.8, 2.9, 0.9), k.legs)
        mesh(leg, "Shoe", "box", (0, -2.75, 0.25), (0.85, 0.4, 1.3), (0.08, 0.08, 0.08))
        mesh(arm, "Sleeve", "box", (0, -1.1, 0), (0.65, 2.2, 0.65), k.body)
        mesh(arm, "Hand", "sphere", (0, -2.4, 0), (0.6, 0.6, 0.6), k.skin)


def person_pivots(model):
    """The hips and shoulders the enemy clips turn: (leg, arm) per side. The
    enemies' models (tools/art/enemies.py) have their joints here."""
    pivots = []
    for side, sign in (("L", -1), ("R", 1)):
        leg = model.child("Leg" + side, position=[sign * 0.6, 2.9, 0])
        leg.child("Shin" + side, position=[0, -1.4, 0])
        arm = model.child("Arm" + side, position=[sign * 1.45, 5.3, 0])
        arm.child("Forearm" + side, position=[0, -1.1, 0])
        pivots.append((leg, arm))
    return pivots


def guard_antenna(model):
    """The guard's turning antenna: a part of its own, over the model's head."""
    dish = model.child("Antenna", position=[0, 7.2, 0])
    dish.comp("RotatingPart", speed=240, axis=[0, 1, 0])
    mesh(dish, "Mast", "cylinder", (0, 0.3, 0), (0.15, 0.6, 0.15), (0.3, 0.3, 0.3))
    mesh(dish, "Dish", "box", (0.45, 0.65, 0), (0.9, 0.15, 0.5), material="glow_red", shadows=False)


def cruiser_look(model, k):
    """A police car, as long as a giant's shin is high."""
    mesh(model, "Chassis", "box", (0, 1.6, 0), (4.6, 1.6, 9.6), (0.95, 0.95, 0.97))
    mesh(model, "Doors", "box", (0, 1.5, 0), (4.7, 0.9, 4.4), k.body)
    mesh(model, "Cabin", "box", (0, 3.0, -0.4), (4.0, 1.3, 4.6), (0.12, 0.16, 0.22))
    bar = model.child("LightBar", position=[0, 3.85, -0.4])
    mesh(bar, "Red", "box", (-0.9, 0, 0), (1.6, 0.4, 0.7), material="glow_red", shadows=False)
    mesh(bar, "Blue", "box", (0.9, 0, 0), (1.6, 0.4, 0.7), material="glow_blue", shadows=False)
    mesh(model, "Headlights", "box", (0, 1.7, 4.85), (3.8, 0.5, 0.15), material="glow_white", shadows=False)
    for i, (x, z) in enumerate(((-2.2, 3.1), (2.2, 3.1), (-2.2, -3.1), (2.2, -3.1))):
        mesh(model, "Wheel%d" % i, "cylinder", (x, 0.9, z), (1.8, 0.8, 1.8), (0.07, 0.07, 0.08), rot=(0, 0, 90))


def drone_look(model, k):
    mesh(model, "Core", "sphere", (0, 0, 0), (3.2, 1.8, 3.2), k.body)
    mesh(model, "Eye", "sphere", (0, -0.4, 1.4), (1.2, 1.0, 0.8), material="glow_magenta", shadows=False)
    for i, (x, z) in enumerate(((-2.6, -2.6), (2.6, -2.6), (-2.6, 2.6), (2.6, 2.6))):
        mesh(model, "Arm%d" % i, "box", (x / 2, 0, z / 2), (0.4, 0.3, 3.8), (0.2, 0.2, 0.22),
             rot=(0, 45 if x * z > 0 else -45, 0))
        rotor = model.child("Rotor%d" % i, position=[x, 0.5, z])
        rotor.comp("RotatingPart", speed=900 if i % 2 else -900, axis=[0, 1, 0])
        mesh(rotor, "Blade", "box", (0, 0, 0), (3.2, 0.08, 0.4), (0.8, 0.8, 0.85), shadows=False)


def voice(root, k):
    """The kind's sounds, one source each, and the component that plays them."""
    box = root.child("Voice")
    alert, strike, fall = k.voice
    for name, clip in (("Alert", alert), ("Strike", strike), ("Fall", fall)):
        box.child(name).comp("AudioSource", clip=clip, volume=0.7)
    box.comp("EnemyVoice", alert=Ref(k.name + "/Voice/Alert"), strike=Ref(k.name + "/Voice/Strike"),
             fall=Ref(k.name + "/Voice/Fall"))


def gun(holder, path, k):
    """An inactive shot to copy and the component that fires it."""
    g = k.gun
    shot = holder.child("Shot", active=False)
    shot.comp("EnemyBullet", speed=g["speed"], damage=g["damage"], radius=1.2, lifetime=3)
    mesh(shot, "Tracer", "sphere", (0, 0, 0), (1.2, 1.2, 1.2),
         material="glow_magenta" if k.key == "drone" else "glow_gold", shadows=False)
    holder.child("Bang").comp("AudioSource", clip="gun_shot", volume=0.6)
    holder.comp("EnemyShooter", bullet=Ref(path + "/Shot"), shot=Ref(path + "/Bang"), range=g["range"],
                fireInterval=g["interval"], bulletSpeed=g["speed"], muzzleHeight=g["muzzle"], aimHeight=8)


def enemy_prefab(k):
    root = Node(k.name, layer=ENEMY_LAYER)
    s = k.scale
    car = k.look == "car"
    flying = k.look == "drone"
    root.comp("Rigidbody", isKinematic=True, useGravity=False)
    if car:
        root.comp("BoxCollider", size=[4.6, 3.6, 9.6], center=[0, 1.8, 0])
    elif not flying:
        root.comp("CapsuleCollider", radius=1.4 * s, height=7.2 * s, center=[0, 3.6 * s, 0])
    root.comp("NavAgent", speed=3, acceleration=30 if car else 14, angularSpeed=200 if car else 300,
              radius=3.0 if car else 1.5 * s, height=4 if car else 7 * s)
    fields = dict(maxHealth=k.health, sightRange=k.sight, sightAngle=220 if not car else 300,
                  loseTargetDistance=160, eyeHeight=DRONE_HOVER if flying else 5 * s,
                  attackRange=k.reach or 6.5 + s, attackDamage=k.damage, attackCooldown=k.cooldown,
                  chaseSpeed=k.chase, patrolSpeed=6 if car else 3, score=k.score,
                  hitEffect=Ref(k.name + "/HitSparks"), deathEffect=Ref(k.name + "/DefeatBurst"))
    if k.alternate:
        fields["alternateTargetTag"] = k.alternate
    root.comp("EnemyCharacter", **fields)
    root.comp("destroy_enemy")
    # The scene gives each enemy its route; without one it stands.
    root.comp("Patrolligpoints", sequenced=True, speed=6 if car else 3, StoppingDistance=3)
    root.comp("MinimapMarker", target=Ref(k.name), color=rgba(k.marker))
    if not car and not flying:
        root.comp("Animator", controller="enemy_controller")
    if flying:
        body = root.child("Body", position=[0, DRONE_HOVER, 0])
        drone_look(body.child("Model"), k)
        zone = body.child("HitZone", layer=ENEMY_LAYER)
        zone.comp("BoxCollider", isTrigger=True, size=[10, 10, 10], center=[0, 0, 0])
        zone.comp("dec_health")
        gun(body.child("Gun"), k.name + "/Body/Gun", k)
        root.comp("DroneFlight", body=Ref(k.name + "/Body"), hoverHeight=DRONE_HOVER, meetHeight=6, meetDistance=10,
                  lowestHeight=4,
                  climbRate=9, fallRate=18)
    else:
        model = root.child("Model", scale=[s, s, s])
        if car:
            cruiser_look(model, k)
        else:
            person_pivots(model)
            root.comp("MeshRenderer", model="enemies/" + k.key)
            if k.key == "guard":
                guard_antenna(model)
        zone = root.child("HitZone", layer=ENEMY_LAYER)
        if car:
            zone.comp("BoxCollider", isTrigger=True, size=[7, 10, 12], center=[0, 5, 0])
        else:
            # Taller than the enemy: a giant's blows land from above.
            zone.comp("BoxCollider", isTrigger=True, size=[5 * s, 11 * s, 5 * s], center=[0, 5.5 * s, 0])
        zone.comp("dec_health")
        if k.gun:
            gun(root.child("Gun"), k.name + "/Gun", k)
    voice(root, k)
    # A spray of sparks at each blow, a cloud and a flash at the defeat.
    middle = DRONE_HOVER if flying else (2.5 if car else 4 * s)
    sparks = root.child("HitSparks", position=[0, middle, 0], active=False)
    particles(sparks, (1.0, 0.9, 0.55, 1), (1.0, 0.35, 0.1, 0), rate=0, burst=14, radius=1.0 * s,
              velocity=[0, 4, 0], spread=9, gravity=18, lifetime=0.5, startSize=1.6, endSize=0.4, additive=True,
              texture="@spark", maxParticles=14)
    burst = root.child("DefeatBurst", position=[0, middle * 0.7, 0], active=False)
    particles(burst, (0.85, 0.82, 0.78, 0.75), rate=0, burst=22, radius=1.5 * s, velocity=[0, 3, 0], spread=5,
              drag=1.5, lifetime=1.6, startSize=3 * s, endSize=7 * s, maxParticles=22)
    particles(burst.child("Flash"), (1.0, 0.8, 0.4, 1), (1.0, 0.4, 0.1, 0), rate=0, burst=16, radius=0.5 * s,
              velocity=[0, 5, 0], spread=10, gravity=12, lifetime=0.7, startSize=2.2, endSize=0.5, additive=True,
              texture="@spark", maxParticles=16)
    return root


# ---------------------------------------------------------------------------
# The city

import city_districts  # noqa: E402
from city_districts import CITY_HALF, ROAD_HALF, ROAD_LINES, WALL, City, building  # noqa: E402


def build_city():
    city = City()
    root = Node("City")
    ground = root.child("Ground", position=[0, -0.5, 0])
    ground.comp("BoxCollider", size=[CITY_HALF * 2, 1, CITY_HALF * 2])
    mesh(ground, "Surface", "box", (0, 0, 0), (CITY_HALF * 2, 1, CITY_HALF * 2), (0.5, 0.51, 0.5), shadows=False,
         material="pavement")
    roads = root.child("Roads")
    for i, c in enumerate(ROAD_LINES):
        for axis in ("X", "Z"):
            size = (2 * ROAD_HALF, 1, 2 * CITY_HALF) if axis == "Z" else (2 * CITY_HALF, 1, 2 * ROAD_HALF)
            pos = (c, 0.02, 0) if axis == "Z" else (0, 0.025, c)
            mesh(roads, "Road%s%d" % (axis, i), "plane", pos, size, (0.22, 0.22, 0.24), shadows=False,
                 material="asphalt")
            line = (0.5, 1, 2 * CITY_HALF) if axis == "Z" else (2 * CITY_HALF, 1, 0.5)
            for k, off in enumerate((-0.5, 0.5)):
                lp = (c + off, 0.04, 0) if axis == "Z" else (0, 0.045, c + off)
                mesh(roads, "Line%s%d_%d" % (axis, i, k), "plane", lp, line, (0.9, 0.75, 0.2), shadows=False)
    city_districts.build_districts(root, city)
    rng = city.rng
    # The skyline around the city, taller, as its edge.
    edge = root.child("Skyline")
    k = 0
    # The south edge is the harbour's sea.
    for side in ("N", "E", "W"):
        for i in range(12):
            along = -264 + i * 48
            across = 282 if side in ("N", "E") else -282
            cx, cz = (along, across) if side == "N" else (across, along)
            if cz < city_districts.SEA_EDGE:
                continue
            building(edge, city, "Tower%d" % k, cx, cz, 40, 40, rng.choice([40, 48, 56, 64, 72, 80]))
            k += 1
    # Invisible walls keep flying giants over the city.
    walls = root.child("Walls")
    for name, pos, size in (("North", (0, 100, WALL), (2 * WALL, 200, 4)), ("South", (0, 100, -WALL), (2 * WALL, 200, 4)),
                            ("East", (WALL, 100, 0), (4, 200, 2 * WALL)), ("West", (-WALL, 100, 0), (4, 200, 2 * WALL))):
        walls.child(name, position=list(pos)).comp("BoxCollider", size=list(size))
    # The central plaza: a fountain and benches, walked through by giants.
    square = root.child("Square")
    mesh(square, "Basin", "cylinder", (0, 0.5, 0), (18, 1.0, 18), (0.7, 0.7, 0.68))
    mesh(square, "Water", "cylinder", (0, 0.9, 0), (16, 0.2, 16), (0.3, 0.56, 0.8), shadows=False, material="water")
    mesh(square, "Column", "cylinder", (0, 4, 0), (2, 7, 2), (0.75, 0.74, 0.7))
    mesh(square, "Orb", "sphere", (0, 8.5, 0), (3, 3, 3), material="glow_gold", shadows=False)
    reflecting_pool(square)
    return root, city


# ---------------------------------------------------------------------------
# Levels

from mission_plan import Foe, Mission, Story, all_missions  # noqa: E402,F401


def pickup(parent, name, x, z, component, fields, item, y=0):
    """A trigger the hero walks into, with a bobbing, spinning look."""
    p = parent.child(name, position=[x, y, z])
    p.comp("BoxCollider", isTrigger=True, size=[9, 14, 9], center=[0, 7, 0])
    p.comp(component, **fields)
    p.comp("Animation", clip="fx_pickup_bob")
    holder = p.child("Item", position=[0, 5, 0])
    holder.comp("RotatingPart", speed=90, axis=[0, 1, 0])
    item(holder)
    # A ring of lights on the ground marks the spot.
    pad = p.child("Pad")
    for i in range(12):
        a = 2 * math.pi * i / 12
        mesh(pad, "Light%d" % i, "box", (3.6 * math.cos(a), 0.12, 3.6 * math.sin(a)), (0.7, 0.24, 0.7),
             material="glow_gold", rot=(0, -math.degrees(a), 0), shadows=False)
    sparkle(p.child("Glitter", position=[0, 1, 0]), (1.0, 0.95, 0.7), radius=3.5, rate=8, height=3)
    return p


def key_look(h):
    mesh(h, "Bow", "cylinder", (0, 1.6, 0), (2.4, 0.5, 2.4), material="glow_gold", rot=(90, 0, 0))
    mesh(h, "Shaft", "box", (0, -0.6, 0), (0.6, 3.6, 0.5), material="glow_gold")
    mesh(h, "Bit", "box", (0.7, -2.0, 0), (1.0, 0.7, 0.5), material="glow_gold")
    # A column of rising gold sparks marks it from afar.
    particles(h.child("Beam", position=[0, 3, 0]), (1.0, 0.85, 0.3, 1), rate=10, radius=0.6, velocity=[0, 6, 0],
              spread=0.3, lifetime=1.6, startSize=1.4, endSize=0.3, additive=True, texture="@spark",
              maxParticles=20)


def bottle_look(material):
    def look(h):
        mesh(h, "Flask", "sphere", (0, 0, 0), (2.6, 2.6, 2.6), material=material)
        mesh(h, "Neck", "cylinder", (0, 1.8, 0), (0.9, 1.4, 0.9), (0.85, 0.9, 0.95))
        mesh(h, "Cork", "cylinder", (0, 2.7, 0), (0.8, 0.5, 0.8), (0.5, 0.35, 0.2))
    return look


def health_look(h):
    mesh(h, "Bar", "box", (0, 0, 0), (3.4, 1.1, 1.1), material="glow_green")
    mesh(h, "Post", "box", (0, 0, 0), (1.1, 3.4, 1.1), material="glow_green")


def map_look(h):
    mesh(h, "Scroll", "cylinder", (0, 0, 0), (1.2, 3.6, 1.2), (0.92, 0.85, 0.65), rot=(0, 0, 90))
    mesh(h, "Ribbon", "cylinder", (0, 0, 0), (1.3, 0.4, 1.3), (0.8, 0.1, 0.1), rot=(0, 0, 90))


def place_foe(group, waypoints, f, index, names):
    kind = ENEMY_KINDS[f.kind]
    name = f.name or "%s%d" % (kind.name, index)
    assert name not in names, name
    names.add(name)
    foe = group.child(name, prefab="enemies/" + f.kind, position=[f.x, 0, f.z],
                      rotation=[0, (index * 77) % 360, 0])
    foe.override("EnemyCharacter", score=f.score if f.score is not None else kind.score)
    refs = []
    for i, (x, z) in enumerate(f.route):
        refs.append(Ref(waypoints.child("%s_%d" % (name, i), position=[x, 0, z])))
    if refs:
        foe.override("Patrolligpoints", waypoints=refs, sequenced=f.sequenced, number=0)
    return foe


def build_level(m, levels, city, hud, story):
    name = "Level%d" % m.n
    level = levels.child(name, active=False)
    foes = m.all_foes()
    level.comp("level_setting", enemies=len(foes), mission_time=m.time,
               Position=Ref(levels.path + "/" + name + "/Start"))
    sx, sz = m.start[:2]
    # The hero starts facing the fight (the middle of the first enemies),
    # or the way the mission says.
    cx = sum(f.x for f in m.foes) / len(m.foes)
    cz = sum(f.z for f in m.foes) / len(m.foes)
    yaw = m.start[2] if len(m.start) > 2 else round(math.degrees(math.atan2(cx - sx, cz - sz)))
    level.child("Start", position=[sx, 0.2, sz], rotation=[0, yaw, 0])
    waypoints = level.child("Waypoints")
    group = level.child("Enemies")
    names = set()
    for i, f in enumerate(m.foes):
        place_foe(group, waypoints, f, i + 1, names)
    pickups = level.child("Pickups")
    if m.key:
        x, z = m.key[:2]
        # On a roof: only flight reaches it.
        roof = city_districts.ROOFS[m.key[2]] if len(m.key) > 2 else None
        pickup(pickups, "Key", x, z, "key_check", {}, key_look, y=roof[2] if roof else 0)
    if m.bottle1:
        pickup(pickups, "SlamBottle", m.bottle1[0], m.bottle1[1], "bottle_1", {"power1": Ref(hud["power1"])},
               bottle_look("glow_orange"))
    if m.bottle2:
        pickup(pickups, "BoltBottle", m.bottle2[0], m.bottle2[1], "bottle_2", {"power2": Ref(hud["power2"])},
               bottle_look("glow_cyan"))
    for i, (x, z) in enumerate(m.health):
        pickup(pickups, "Health%d" % i, x, z, "Increase_Health", {}, health_look)
    if m.map_drop:
        x, z, drop = m.map_drop
        reinforcements = level.child("Reinforcements", active=False)
        for i, f in enumerate(drop):
            place_foe(reinforcements, waypoints, f, 10 + i, names)
        pickup(pickups, "Map", x, z, "map_get", {"New_Enemies": Ref(reinforcements)}, map_look)
    if m.police:
        x, z, w, d, squad_foes = m.police
        squad = level.child("PoliceSquad", active=False)
        for i, f in enumerate(squad_foes):
            place_foe(squad, waypoints, f, 20 + i, names)
        zone = level.child("PoliceZone", position=[x, 0, z])
        zone.comp("BoxCollider", isTrigger=True, size=[w, 20, d], center=[0, 10, 0])
        zone.comp("police_active", Police_Man_Enemies=Ref(squad))
        for i, sign in enumerate((-1, 1)):
            bar = zone.child("Siren%d" % i, position=[sign * (w / 2 - 4), 0, 0])
            mesh(bar, "Pole", "cylinder", (0, 3, 0), (0.6, 6, 0.6), (0.3, 0.3, 0.3))
            lamp = bar.child("Lamp", position=[0, 6.6, 0])
            lamp.comp("RotatingPart", speed=300, axis=[0, 1, 0])
            mesh(lamp, "Red", "box", (0.8, 0, 0), (1.4, 0.9, 0.9), material="glow_red", shadows=False)
            mesh(lamp, "Blue", "box", (-0.8, 0, 0), (1.4, 0.9, 0.9), material="glow_blue", shadows=False)
        mesh(zone, "Tape", "box", (0, 1.2, 0), (w, 0.3, 0.3), (0.95, 0.85, 0.1), shadows=False)
    if m.prison:
        x, z = m.prison
        prison = level.child("Prison", position=[x, 0, z])
        cage = prison.child("Cage")
        for i in range(12):
            a = 2 * math.pi * i / 12
            mesh(cage, "Bar%d" % i, "cylinder", (6 * math.cos(a), 5, 6 * math.sin(a)), (0.5, 10, 0.5),
                 (0.35, 0.35, 0.38))
        mesh(cage, "Lid", "cylinder", (0, 10.2, 0), (13, 0.5, 13), (0.3, 0.3, 0.33))
        mesh(prison, "Floor", "cylinder", (0, 0.15, 0), (14, 0.3, 14), (0.3, 0.3, 0.33))
        captive = prison.child("Prisoner", position=[0, 0.3, 0], rotation=[0, 200, 0])
        captive.comp("Animator", controller="prisoner_controller")
        person(captive.child("Model"), EnemyKind(key="prisoner", body=(0.95, 0.55, 0.15), legs=(0.3, 0.3, 0.3),
                                                 skin=(0.8, 0.6, 0.45)))
        door = prison.child("Door")
        door.comp("door_check", prisoner=Ref(captive), Cage=Ref(cage))
    if m.story:
        arrivals = level.child("StoryEnemies", active=False)
        for i, f in enumerate(m.story.foes):
            place_foe(arrivals, waypoints, f, 40 + i, names)
        level.child("Story").comp("Story", story_canvas=Ref(story["panel"]), mobile_control=Ref(story["controls"]),
                                  story_statement_text=Ref(story["text"]), tik=Ref(story["tick"]),
                                  missionStatements=m.story.text, story_start_on_enemies=m.story.after_kills,
                                  new_enemies_on=Ref(arrivals))
    if m.watcher:
        watched, second = m.watcher
        backup = level.child("Backup")
        warden = place_foe(backup, waypoints, second, 30, names)
        warden.props["active"] = False
        watch = level.child("Watcher")
        watch.comp("MinimapMarker", target=Ref(group.path + "/" + watched), color=[1, 0.85, 0.2, 1])
        watch.comp("Second_On", Second_Enemy=Ref(warden))
    # Every enemy, pickup, zone and start stands in the open, on the ground the
    # navigation mesh is built from, well inside the city.
    spots = [(f.x, f.z) for f in foes] + [p for f in foes for p in f.route] + [m.start[:2]]
    for extra in (m.key, m.bottle1, m.bottle2, m.prison, m.map_drop and m.map_drop[:2], m.police and m.police[:2]):
        if extra:
            spots.append(extra)
    spots += m.health
    spots = [s for s in spots if not (m.key and len(m.key) > 2 and s == m.key)]
    problems = ["mission %d: (%g, %g) is too close to a building" % (m.n, x, z)
                for x, z in spots if not city.clear_of_buildings(x, z, 8)]
    problems += ["mission %d: (%g, %g) is outside the city" % (m.n, x, z)
                 for x, z in spots if not (abs(x) < 250 and abs(z) < 250)]
    assert not problems, "\n".join(problems)
    return level


# ---------------------------------------------------------------------------
# Head-up display and menus

def rect(parent, name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None,
         active=None, tag=None):
    node = parent.child(name, active=active, tag=tag)
    node.comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor), pivot=list(pivot),
              anchoredPosition=list(pos), sizeDelta=list(size))
    return node


def stretch(parent, name, inset=0, active=None):
    return rect(parent, name, (0, 0), (0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1), active=active)


def label(parent, name, text, size, color=(1, 1, 1), anchor=(0.5, 0.5), pos=(0, 0), box=(600, 80), **kw):
    node = rect(parent, name, anchor, pos, box)
    node.comp("Text", text=text, fontSize=size, color=rgba(color), **kw)
    return node


def button(parent, name, text, color, bindings, anchor, pos, size, font=40, active=None, text_color=(1, 1, 1),
           key=None, pad=None):
    """A clickable button; `key` and `pad` (keyboard and gamepad names) click it too."""
    node = rect(parent, name, anchor, pos, size, active=active)
    node.comp("Image", color=rgba(color))
    node.comp("Text", text=text, fontSize=font, color=rgba(text_color))
    node.comp("Button", onClick=bindings)
    if key or pad:
        shortcut = {}
        if key:
            shortcut["key"] = key
        if pad:
            shortcut["joystick"] = pad
        node.comp("ButtonShortcut", shortcut=shortcut)
    return node


def screen_button(parent, name, text, color, button_name, anchor, pos, size, font=34, image_on=True):
    node = rect(parent, name, anchor, pos, size)
    image = {"color": rgba(color)}
    text_fields = {"text": text, "fontSize": font}
    if not image_on:
        # Shown in the air only: the label comes and goes with the image.
        image["enabled"] = False
        text_fields["enabled"] = False
    node.comp("Image", **image)
    if text:
        node.comp("Text", **text_fields)
    node.comp("ScreenButton", buttonName=button_name)
    return node


def unlocked_banner(button_node, text):
    """Says what a power button gives for a few seconds each time it comes on (not when the controls come back)."""
    # Under the timer, whichever button it belongs to (they sit bottom right).
    at = button_node.components[0][1]["anchoredPosition"]
    banner = rect(button_node, "Unlocked", (0.5, 0.5), (960 - (1920 + at[0]), 900 - at[1]), (520, 80))
    banner.comp("Image", color=[0.05, 0.06, 0.1, 0.85], filled=True, fillMethod="horizontal", fillAmount=1,
                raycastTarget=False)
    banner.comp("Text", text=text, fontSize=30, color=[1, 0.92, 0.55, 1])
    banner.comp("Animation", clip="power_unlocked", playAutomatically=False)
    banner.comp("PowerGainedBanner")
    return banner


def build_hud(ctrl, heroes):
    """The mission's canvas: timer, coins, health, portraits, minimap and the hero's controls."""
    hud = Node("Canvas")
    hud.comp("Canvas", sortingOrder=0)
    refs = {}
    portraits = hud.child("Portraits")
    for i, g in enumerate(heroes):
        p = rect(portraits, "Portrait%d" % i, (0, 1), (100, -95), (150, 150), active=i == 0)
        p.comp("Image", color=rgba(g.accent))
        face = rect(p, "Face", (0.5, 0.5), (0, 12), (96, 96))
        face.comp("Image", color=rgba(g.body))
        for side, x in (("L", -22), ("R", 22)):
            eye = rect(face, "Eye" + side, (0.5, 0.5), (x, 10), (22, 12))
            eye.comp("Image", color=rgba(GLOWS[g.eyes][0]))
        label(p, "Name", g.name.upper(), 24, anchor=(0.5, 0), pos=(0, 20), box=(150, 36))
    refs["portraits"] = [c for c in portraits.children]
    back = rect(hud, "HealthBack", (0, 1), (195, -70), (520, 46), pivot=(0, 0.5))
    back.comp("Image", color=[0.06, 0.06, 0.08, 0.85])
    fill = stretch(back, "HealthFill", inset=5)
    fill.comp("Image", color=[0.35, 0.9, 0.35, 1], filled=True, fillMethod="horizontal", fillAmount=1)
    refs["health"] = fill
    label(back, "Caption", "HEALTH", 22, (1, 1, 1), anchor=(0, 0), pos=(60, -18), box=(120, 30))
    timer = rect(hud, "Timer", (0.5, 1), (0, -62), (300, 104))
    timer.comp("Image", color=[0.05, 0.06, 0.1, 0.9])
    timer.comp("Text", text="00:00", fontSize=68, color=[1, 0.93, 0.6, 1])
    refs["timer"] = timer
    coins = rect(hud, "Coins", (1, 1), (-140, -70), (250, 80), pivot=(1, 0.5))
    coins.comp("Image", color=[0.12, 0.09, 0.02, 0.85])
    coins.comp("Text", text="0", fontSize=46, color=[1, 0.85, 0.3, 1])
    # The saved balance: coins earned in a mission show at its end.
    label(coins, "Caption", "COIN BALANCE", 20, (1, 0.85, 0.3), anchor=(0.5, 0), pos=(0, -14), box=(240, 28))
    refs["score"] = coins
    refs["pause"] = button(hud, "PauseButton", "II", (0.15, 0.15, 0.2, 0.85),
                           [binding(ctrl, "vGameController", "pause")], (1, 1), (-70, -70), (100, 100), font=50,
                           key="escape", pad="start")
    label(refs["pause"], "Key", "ESC", 18, (0.8, 0.82, 0.9), anchor=(0.5, 0), pos=(0, 14), box=(100, 24))
    minimap = rect(hud, "Minimap", (1, 1), (-30, -140), (300, 300), pivot=(1, 1))
    minimap.comp("Image", color=[0.05, 0.12, 0.09, 0.7])
    minimap.comp("MinimapView", range=160, size=300)
    minimap.comp("MinimapDots", dotSize=14)
    dot = rect(minimap, "You", (0.5, 0.5), (0, 0), (18, 18))
    dot.comp("Image", color=[1, 1, 1, 1])
    label(minimap, "North", "N", 26, anchor=(0.5, 1), pos=(0, -18), box=(40, 36))
    refs["minimap"] = minimap
    # Side by side, clear of the power buttons: after a pause both show, and
    # the one for the form already taken does nothing.
    refs["car_btn"] = button(hud, "CarButton", "CAR\nF", (0.92, 0.55, 0.15, 1),
                             [binding(ctrl, "transform_control", "transfor_car")], (1, 0), (-130, 560), (150, 110),
                             font=34, key="f", pad="dpad down")
    refs["hero_btn"] = button(hud, "HeroButton", "GIANT\nF", (0.3, 0.7, 1, 1),
                              [binding(ctrl, "transform_control", "transfor_Hero")], (1, 0), (-310, 560), (170, 110),
                              font=34, active=False, key="f", pad="dpad down")

    controls = hud.child("HeroControls")
    refs["controls"] = controls
    joy1 = rect(controls, "Joy1", (0, 0), (230, 230), (320, 320), tag="joy1")
    joy1.comp("Image", color=[1, 1, 1, 0.18])
    knob = rect(joy1, "Handle", (0.5, 0.5), (0, 0), (130, 130))
    knob.comp("Image", color=[1, 1, 1, 0.45])
    joy1.comp("VirtualJoystick", deadZone=0.1, handle=Ref(knob))
    joy2 = rect(controls, "Joy2", (1, 0), (-700, 150), (200, 200), tag="joy2")
    joy2.comp("Image", color=[1, 1, 1, 0.12])
    knob2 = rect(joy2, "Handle", (0.5, 0.5), (0, 0), (84, 84))
    knob2.comp("Image", color=[1, 1, 1, 0.35])
    joy2.comp("VirtualJoystick", deadZone=0.1, handle=Ref(knob2))
    ground = controls.child("GroundButtons")
    refs["ground"] = ground
    # Each label names its key as well.
    screen_button(ground, "Attack", "HIT\nE", (0.85, 0.2, 0.2, 0.9), "Attack", (1, 0), (-130, 170), (170, 170), 40)
    screen_button(ground, "StrongAttack", "SMASH\nR", (0.7, 0.15, 0.35, 0.9), "StrongAttack", (1, 0), (-330, 130),
                  (140, 140), 28)
    screen_button(ground, "Jump", "JUMP\nSPACE", (0.2, 0.6, 0.9, 0.9), "Jump", (1, 0), (-130, 370), (140, 140), 28)
    screen_button(ground, "Roll", "ROLL\nQ", (0.35, 0.35, 0.45, 0.9), "Roll", (1, 0), (-330, 300), (110, 110), 24)
    screen_button(ground, "Sprint", "RUN\nSHIFT", (0.35, 0.45, 0.35, 0.9), "Sprint", (0, 0), (470, 110), (110, 110),
                  22)
    # Only their images are switched (they show in the air); their labels go with them.
    fly = controls.child("FlyButtons")
    refs["fly"] = screen_button(fly, "Fly", "FLY\nX", (0.55, 0.85, 1, 0.9), "Fly", (1, 0), (-130, 170), (170, 170),
                                36, image_on=False)
    refs["fly_up"] = screen_button(fly, "FlyUp", "UP\nSPACE", (0.45, 0.95, 0.5, 0.9), "FlyUp", (1, 0), (-130, 370),
                                   (140, 140), 28, image_on=False)
    refs["fly_down"] = screen_button(fly, "FlyDown", "DOWN\nSHIFT", (1, 0.6, 0.3, 0.9), "FlyDown", (1, 0),
                                     (-330, 130), (140, 140), 26, image_on=False)
    powers = controls.child("Powers")
    refs["power1"] = button(powers, "Power1", "SLAM\n1", (0.95, 0.5, 0.1, 1), [binding(ctrl, "Power_Handler", "Power1")],
                            (1, 0), (-520, 170), (130, 130), font=30, active=False, key="1", pad="dpad left")
    unlocked_banner(refs["power1"], "SLAM READY: press 1")
    refs["power2"] = button(powers, "Power2", "BOLT\n2", (0.2, 0.8, 0.95, 1), [binding(ctrl, "Power_Handler", "Power2")],
                            (1, 0), (-520, 340), (130, 130), font=30, active=False, key="2", pad="dpad up")
    unlocked_banner(refs["power2"], "BOLT READY: press 2")
    # Left of the car and giant buttons, which sit side by side above the jump button.
    well = rect(powers, "TornadoWell", (1, 0), (-520, 510), (140, 140))
    well.comp("Image", color=[0.15, 0.1, 0.25, 0.8])
    storm = rect(powers, "Tornado", (1, 0), (-520, 510), (140, 140))
    storm.comp("Image", color=[0.72, 0.5, 1, 1], filled=True, fillMethod="radial360", fillAmount=0)
    storm.comp("Text", text="STORM\n3", fontSize=28)
    storm.comp("Button", onClick=[binding(ctrl, "Power_Handler", "Power3_tornadoo")])
    storm.comp("ButtonShortcut", shortcut={"key": "3", "joystick": "dpad right"})
    # Refills the gauge each time the button comes on (the power switches it off and on).
    storm.comp("Animation", clip="tornado_gauge")
    refs["tornado"] = storm
    return hud, refs


def build_car_canvas():
    canvas = Node("CarCanvas", active=False)
    canvas.comp("Canvas", sortingOrder=1)
    refs = {}
    refs["race"] = screen_button(canvas, "Race", "GAS\nW", (0.25, 0.75, 0.3, 0.9), "Race", (1, 0), (-140, 200),
                                 (180, 230), 40)
    refs["brake"] = screen_button(canvas, "Brake", "BRAKE\nS", (0.8, 0.2, 0.2, 0.9), "Brake", (1, 0), (-360, 150),
                                  (170, 170), 32)
    refs["left"] = screen_button(canvas, "Leftt", "<\nA", (1, 1, 1, 0.35), "Leftt", (0, 0), (170, 180), (180, 180),
                                 50)
    refs["right"] = screen_button(canvas, "Rightt", ">\nD", (1, 1, 1, 0.35), "Rightt", (0, 0), (390, 180),
                                  (180, 180), 50)
    refs["nos"] = screen_button(canvas, "NOS", "NOS\nSHIFT", (0.6, 0.3, 0.95, 0.9), "NOS", (1, 0), (-140, 440),
                                (160, 120), 30)
    return canvas, refs


def panel(parent, name, title, color, active=False):
    screen = stretch(parent, name, active=active)
    screen.comp("Image", color=[0, 0, 0, 0.62])
    box = rect(screen, "Panel", (0.5, 0.5), (0, 0), (980, 720))
    box.comp("Image", color=rgba(color))
    label(box, "Title", title, 72, anchor=(0.5, 1), pos=(0, -90), box=(940, 110))
    return screen, box


def build_menus(ctrl):
    menus = Node("MenuCanvas")
    menus.comp("Canvas", sortingOrder=10)
    refs = {}
    c = ctrl
    intro, box = panel(menus, "Instructions", "SKYLINE GIANTS", (0.08, 0.1, 0.18, 0.92), active=True)
    label(box, "Goal", "Defeat the enemies before the clock runs out.\nSome missions also hide a key: find it.",
          36, (1, 0.9, 0.55), pos=(0, 120), box=(900, 130))
    label(box, "Keys", "Move W A S D   Look: right mouse button   Jump Space\n"
                       "Hit E   Smash R   Roll Q   Run Left Shift\n"
                       "Fly: jump, then X (Space climbs, Left Shift dives)\n"
                       "Powers 1 SLAM, 2 BOLT, 3 STORM   F: car and back   Esc: pause",
          27, (0.9, 0.92, 1), pos=(0, -40), box=(930, 190))
    refs["continue"] = button(box, "Continue", "PLAY (ENTER)", (0.25, 0.7, 0.3, 1),
                              [binding(c, "vGameController", "Continue")], (0.5, 0), (0, 110), (460, 110), font=48,
                              key="return", pad="a")
    refs["instructions"] = intro

    pause, box = panel(menus, "PauseMenu", "PAUSED", (0.1, 0.12, 0.2, 0.94))
    for i, (name, text, method) in enumerate((("Resume", "RESUME (ESC)", "resume"), ("Restart", "RESTART", "Restart"),
                                               ("Home", "HOME", "home"), ("Exit", "EXIT", "exit"))):
        first = i == 0
        button(box, name, text, (0.25, 0.45, 0.8, 1) if first else (0.3, 0.32, 0.4, 1),
               [binding(c, "vGameController", method)], (0.5, 1), (0, -220 - i * 100), (420, 84), font=40,
               key="escape" if first else None, pad="start" if first else None)
    label(box, "MusicCaption", "MUSIC", 30, anchor=(0.5, 0), pos=(-300, 80), box=(200, 50))
    volume = rect(box, "Volume", (0.5, 0), (60, 80), (520, 40))
    volume.comp("Image", color=[0.2, 0.2, 0.25, 1])
    vfill = rect(volume, "Fill", (0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1))
    vfill.comp("Image", color=[0.35, 0.75, 1, 1])
    knob = rect(volume, "Handle", (0.6, 0.5), (0, 0), (36, 64))
    knob.comp("Image", color=[1, 1, 1, 1])
    volume.comp("Slider", minValue=0, maxValue=1, value=0.6, fillRect=Ref(vfill), handleRect=Ref(knob))
    refs["pause"] = pause
    refs["volume"] = volume

    # The victory screen's parts come in one after another (canvas_setting).
    victory, box = panel(menus, "Victory", "MISSION COMPLETE", (0.1, 0.22, 0.12, 0.94))
    result = label(box, "Result", "THE CITY IS SAFER", 40, (0.85, 1, 0.85), pos=(0, 215), box=(900, 60))
    result.props["active"] = False
    score = rect(box, "Earned", (0.5, 0.5), (0, 120), (600, 180), active=False)
    # The number is 100 per enemy of this mission; the coins each enemy paid
    # are already in the balance at the top right.
    label(score, "GainCaption", "ENEMY POINTS THIS MISSION", 34, (1, 0.9, 0.5), pos=(0, 50), box=(800, 60))
    refs["gain"] = label(score, "Gain", "0", 90, (1, 0.85, 0.3), pos=(0, -40), box=(600, 120))
    label(score, "GainNote", "100 per enemy. The coins they paid are in your COIN BALANCE, top right.", 24,
          (0.85, 0.95, 0.85), pos=(0, -128), box=(940, 44))
    reveal = []
    for i, (name, text, method) in enumerate((("Next", "NEXT MISSION (ENTER)", "Next_Level"),
                                               ("Restart", "PLAY AGAIN", "Restart"), ("Home", "HOME", "home"))):
        first = i == 0
        reveal.append(button(box, name, text, (0.25, 0.7, 0.3, 1) if first else (0.3, 0.35, 0.32, 1),
                             [binding(c, "vGameController", method)], (0.5, 0), (0, 280 - i * 95), (460, 80),
                             font=34 if first else 38, active=False, key="return" if first else None,
                             pad="a" if first else None))
    victory.comp("canvas_setting", result=Ref(result), score=Ref(score), btn1=Ref(reveal[0]), btn2=Ref(reveal[1]),
                 btn3=Ref(reveal[2]))
    refs["victory"] = victory

    failure, box = panel(menus, "Failure", "MISSION FAILED", (0.26, 0.08, 0.08, 0.94))
    # The run's count (it is never reset while the game runs), not coins.
    label(box, "CountCaption", "ENEMY POINTS THIS SESSION", 34, (1, 0.8, 0.7), pos=(0, 170), box=(800, 60))
    refs["count"] = label(box, "Count", "0", 90, (1, 0.85, 0.75), pos=(0, 80), box=(600, 120))
    label(box, "CountNote", "100 per enemy defeated since the game started, in every mission.", 24,
          (1, 0.88, 0.85), pos=(0, -8), box=(940, 44))
    for i, (name, text, method) in enumerate((("Retry", "TRY AGAIN (ENTER)", "Restart"),
                                               ("Rate", "RATE THE GAME", "Rate_now"), ("Home", "HOME", "home"))):
        first = i == 0
        button(box, name, text, (0.75, 0.3, 0.2, 1) if first else (0.38, 0.28, 0.28, 1),
               [binding(c, "vGameController", method)], (0.5, 0), (0, 280 - i * 95), (460, 80), font=34 if first else 38,
               key="return" if first else None, pad="a" if first else None)
    refs["failure"] = failure

    # A story interlude's panel; its continue button releases the new group.
    story, box = panel(menus, "StoryPanel", "MEANWHILE...", (0.12, 0.1, 0.2, 0.95))
    refs["story_text"] = label(box, "Text", "", 38, (1, 0.95, 0.8), pos=(0, 40), box=(880, 380),
                               horizontalAlignment="left", verticalAlignment="top")
    refs["story_continue"] = button(box, "Continue", "CONTINUE (ENTER)", (0.25, 0.55, 0.85, 1),
                                    [binding(c, "story_can_enem_contr", "story_continue")], (0.5, 0), (0, 100),
                                    (460, 100), font=42, key="return", pad="a")
    refs["story"] = story

    done = rect(menus, "MissionCompleted", (0, 0.5), (0, 0), (0, 200), anchor_max=(1, 0.5), active=False)
    done.comp("Image", color=[0.95, 0.75, 0.15, 0.92])
    done.comp("Text", text="MISSION COMPLETED", fontSize=110, color=[0.2, 0.12, 0.02, 1])
    refs["completed"] = done
    lost = rect(menus, "MissionFailed", (0, 0.5), (0, 0), (0, 200), anchor_max=(1, 0.5), active=False)
    lost.comp("Image", color=[0.75, 0.1, 0.08, 0.92])
    lost.comp("Text", text="MISSION FAILED", fontSize=110, color=[1, 0.92, 0.9, 1])
    refs["failed"] = lost
    return menus, refs


# ---------------------------------------------------------------------------
# The scene

MISSION_COUNT = 20


def victory_fx(parent):
    fx = parent.child("VictoryFX", active=False, position=[0, -1, 24])
    fx.comp("Animation", clip="fx_victory")
    materials = ["glow_gold", "glow_cyan", "glow_magenta", "glow_green", "glow_orange", "glow_white"]
    for i in range(18):
        a = 2 * math.pi * i / 18
        radius = 7 + 2.5 * (i % 3)
        spark = fx.child("Spark%d" % i, position=[radius * math.cos(a), radius * math.sin(a), 0])
        spark.comp("RotatingPart", speed=200 + 40 * (i % 4), axis=[1, 1, 0])
        mesh(spark, "Bit", "box" if i % 2 else "sphere", (0, 0, 0), (1.2, 1.2, 1.2),
             material=materials[i % len(materials)], shadows=False)
    return fx


# The ad identifiers and rewards are the game's editor values at the networks.
AD_APP_ID = "skyline-giants-app"
# The game's own application identifier, as the promotion catalog lists it.
PACKAGE_NAME = "org.example.skylinegiants"
AD_UNITS = {
    "banner": "skyline-giants/banner",
    "interstitial": "skyline-giants/interstitial",
    "rewardedinterstitial": "skyline-giants/rewarded-interstitial",
    "rewardedvideo": "skyline-giants/rewarded-video",
    "bigbanner": "skyline-giants/medium-rectangle",
}
VIDEO_AD_ID = "4021987"
COIN_KEY = "Score"


def persistent_objects():
    """The objects every scene holds a copy of: the first copy lives for the
    run, a later one removes itself in its first frame (one tag each)."""
    ads = Node("AdsManager", tag="AdsManager").comp("DontDestroOnload").comp("DontDestroyonload")
    ads.comp("InterstitialAds", AdUnitId=AD_UNITS["interstitial"])
    ads.comp("InterstitialRewarded", AdUnitID=AD_UNITS["rewardedinterstitial"])
    ads.comp("RewardedVideo", AdUnit=AD_UNITS["rewardedvideo"], RewardPlayerPreference=COIN_KEY, AmountOfReward=100)
    ads.comp("videoAdManager", VideoAdId=VIDEO_AD_ID, RewardPlayerPreference=COIN_KEY, AmountOfReward=50)
    ads.comp("StartInitilaze")
    banner = Node("BigBannerAd", tag="BigBannerAd").comp("DontDestroOnload").comp("DontDestroyonload")
    banner.comp("BigBannerAd", adUnitId=AD_UNITS["bigbanner"], Appid=AD_APP_ID)
    # The full-screen promotion: a canvas over everything, its panel hidden
    # until the ad layer has it show a game (the close button two seconds later).
    promo = Node("Interstitial", tag="Interstitial").comp("DontDestroOnload").comp("DontDestroyonload")
    promo.comp("Canvas", sortingOrder=50)
    panel_node = stretch(promo, "Panel", active=False)
    panel_node.comp("Image", color=[0.02, 0.03, 0.06, 0.96])
    picture = rect(panel_node, "Picture", (0.5, 0.5), (-330, 0), (540, 960))
    picture.comp("Image", color=[1, 1, 1, 1])
    label(panel_node, "Title", "MORE FROM OUR STUDIO", 44, (1, 0.9, 0.5), anchor=(0.5, 0.5),
          pos=(420, 260), box=(760, 70))
    name = label(panel_node, "Name", "", 84, (1, 1, 1), anchor=(0.5, 0.5), pos=(420, 140), box=(760, 120))
    install = rect(panel_node, "Install", (0.5, 0.5), (420, -90), (520, 130))
    install.comp("Image", color=[0.25, 0.7, 0.3, 1])
    install.comp("Text", text="INSTALL NOW", fontSize=56, color=[1, 1, 1, 1])
    install.comp("Button", onClick=[binding(promo, "Kelbo_Ads", "InstallNow")])
    close = rect(panel_node, "Close", (1, 1), (-70, -70), (90, 90), active=False)
    close.comp("Image", color=[0.75, 0.3, 0.2, 1])
    close.comp("Text", text="X", fontSize=50, color=[1, 1, 1, 1])
    close.comp("Button", onClick=[binding(promo, "Kelbo_Ads", "Cross")])
    promo.comp("Kelbo_Ads", MainImage=Ref(picture), Name=Ref(name), interstitialPanel=Ref(panel_node),
               CrossButton=Ref(close))
    music = Node("Music", tag="sound").comp("Dontdestroyonload_sound")
    music.comp("AudioSource", clip="music", loop=True, playOnAwake=True, volume=0.6)
    return [ads, banner, promo, music]


def build_scene(out):
    roots = persistent_objects()

    sun = Node("Sun", rotation=list(SUN_ROTATION))
    sun.comp("Light", color=[1, 0.96, 0.88, 1], intensity=1.15, shadows="soft", shadowStrength=0.7)
    roots.append(sun)
    fill_light = Node("FillLight", rotation=[30, 150, 0])
    fill_light.comp("Light", color=[0.65, 0.75, 1, 1], intensity=0.3, shadows="none")
    roots.append(fill_light)

    city_root, city = build_city()
    roots.append(city_root)

    ctrl = Node("GameController")
    hud, hud_refs = build_hud(ctrl, GIANTS)
    car_canvas, car_refs = build_car_canvas()
    menus, menu_refs = build_menus(ctrl)

    missions = all_missions()
    start_x, start_z = missions[0].start[:2]

    heroes = Node("Heroes")
    hero_nodes = []
    for g in GIANTS:
        h = heroes.child(g.name, prefab="heroes/" + g.key, active=False, position=[start_x, 0.2, start_z])
        h.override("FlyingController",
                   Fly_button=Ref(hud_refs["fly"]), Fly_buttons_Up=Ref(hud_refs["fly_up"]),
                   Fly_buttons_Down=Ref(hud_refs["fly_down"]), mobile_inputs=Ref(hud_refs["ground"]),
                   power1=Ref(hud_refs["power1"]), power2=Ref(hud_refs["power2"]), car_button=Ref(hud_refs["car_btn"]))
        hero_nodes.append(h)
    roots.append(heroes)

    # Only the chosen character's car is ever switched on, by the transformation.
    cars = Node("Cars")
    car_nodes = [cars.child(g.name + "Car", prefab="cars/" + g.key, active=False, position=[-30 + 20 * i, 0, -230])
                 for i, g in enumerate(GIANTS)]
    roots.append(cars)
    # One chase camera for whichever car is in play; on while driving.
    car_cam = Node("CarCamera", active=False, position=[0, 14, -262])
    car_cam.comp("Camera", fieldOfView=60, nearClipPlane=0.5, farClipPlane=1500)
    car_cam.comp("Skybox", material="city_sky")
    # Like the hero's camera, only the city's own layer pulls it in.
    car_cam.comp("CarCamera", car_List=[Ref(c) for c in car_nodes], distance=32, height=13, smooth=4, cullingLayers=1,
                 clipRadius=1.0)
    roots.append(car_cam)

    sounds = Node("Sounds")
    win = sounds.child("Win").comp("AudioSource", clip="victory")
    fail = sounds.child("Fail").comp("AudioSource", clip="failure")
    slam = sounds.child("Slam").comp("AudioSource", clip="slam")
    bolt = sounds.child("Bolt").comp("AudioSource", clip="projectile")
    change = sounds.child("Transform").comp("AudioSource", clip="transform")
    tick = sounds.child("Tick").comp("AudioSource", clip="tick", volume=0.5)

    levels = Node("Levels")
    story_refs = {"panel": menu_refs["story"], "text": menu_refs["story_text"], "tick": tick,
                  "controls": hud_refs["controls"]}
    level_nodes = [build_level(m, levels, city, hud_refs, story_refs) for m in missions]
    roots.append(levels)

    rig = Node("CameraRig", position=[start_x, 20, start_z - 30])
    rig.comp("Camera", fieldOfView=55, nearClipPlane=0.5, farClipPlane=1500)
    rig.comp("Skybox", material="city_sky")
    rig.comp("HeroCamera", transformer=[Ref(h) for h in hero_nodes], distance=34, height=13, initialPitch=12,
             yMinLimit=-20, yMaxLimit=70, smoothFollow=8, clipRadius=1.0, cullingLayers=1,
             bodyMargin=2.5)  # the giants' shoulders stand out of their capsules
    fx = victory_fx(rig)
    roots.append(rig)
    roots.append(sounds)

    spawn = Node("SpawnPoint", position=[start_x, 0.2, start_z])
    roots.append(spawn)

    heroes_ref = [Ref(h) for h in hero_nodes]
    ctrl.comp("vGameController",
              Players=heroes_ref, Profile_Pic=[Ref(p) for p in hud_refs["portraits"]], level=[Ref(l) for l in level_nodes],
              canvas_failed=Ref(menu_refs["failure"]), canvas_MC=Ref(menu_refs["victory"]),
              canvas_Pause=Ref(menu_refs["pause"]), Score=Ref(hud_refs["score"]), Score_Gain=Ref(menu_refs["gain"]),
              Score_failed=Ref(menu_refs["count"]), Timer=Ref(hud_refs["timer"]),
              Instruction_Pannel=Ref(menu_refs["instructions"]), mobile_control=Ref(hud_refs["controls"]),
              pause_bttn=Ref(hud_refs["pause"]), car_btn=Ref(hud_refs["car_btn"]), hero_btn=Ref(hud_refs["hero_btn"]),
              Race=Ref(car_refs["race"]), Brake=Ref(car_refs["brake"]), Leftt=Ref(car_refs["left"]),
              Rightt=Ref(car_refs["right"]), NOS=Ref(car_refs["nos"]), car_canvas=Ref(car_canvas),
              car_camera=Ref(car_cam), particles=Ref(fx), win_sound=Ref(win), fail_sound=Ref(fail),
              minmap_O=Ref(hud_refs["minimap"]), Health_Bar=Ref(hud_refs["health"]),
              MissionCompleted=Ref(menu_refs["completed"]), MissionFailed=Ref(menu_refs["failed"]),
              spawnPoint=Ref(spawn), playerTemplate=Prefab("heroes/" + GIANTS[0].key), Vol=Ref(menu_refs["volume"]))
    ctrl.comp("Power_Handler",
              transformer=heroes_ref, Power_btn_1=Ref(hud_refs["power1"]), Power_btn_2=Ref(hud_refs["power2"]),
              tornado_btn=Ref(hud_refs["tornado"]), particle_Template_1=Prefab("effects/ground_slam"),
              particle_Template_2=Prefab("effects/projectile"),
              tornado_templates=[Prefab("tornadoes/" + g.key) for g in GIANTS],
              sound_power_1=Ref(slam), sound_power_2=Ref(bolt), cracks_collider=Prefab("effects/ground_crack"),
              Projectile_position=list(PROJECTILE_OFFSET), Projectile_Rotation=[0, 0, 0])
    ctrl.comp("transform_control",
              Hero_List=heroes_ref, hero_camera=Ref(rig), hero_input=Ref(hud_refs["controls"]),
              hero_button=Ref(hud_refs["hero_btn"]), car_List=[Ref(c) for c in car_nodes], car_camera=Ref(car_cam),
              car_input=Ref(car_canvas), car_button=Ref(hud_refs["car_btn"]), sound_of_transform=Ref(change))
    ctrl.comp("player_height", transformer=heroes_ref)
    ctrl.comp("story_can_enem_contr", story_canvas=Ref(menu_refs["story"]))
    roots.append(ctrl)

    roots += [hud, car_canvas, menus]
    main_camera_fixes([rig, car_cam])
    out.put("scenes/Mission.json", scene_json(roots))


def main_camera_fixes(cameras):
    """Each main camera draws through a texture first (phones that distort a direct draw)."""
    for cam in cameras:
        cam.comp("FixSlowDistortionOnMobile")


def build_prefabs(out):
    for g in GIANTS:
        out.put("prefabs/heroes/%s.json" % g.key, hero_prefab(g).json())
        out.put("prefabs/cars/%s.json" % g.key, car_prefab(g).json())
        out.put("prefabs/tornadoes/%s.json" % g.key, tornado_prefab(g).json())
    for key, kind in ENEMY_KINDS.items():
        out.put("prefabs/enemies/%s.json" % key, enemy_prefab(kind).json())
    out.put("prefabs/effects/ground_slam.json", slam_prefab().json())
    out.put("prefabs/effects/ground_crack.json", crack_prefab().json())
    out.put("prefabs/effects/projectile.json", projectile_prefab().json())


def generate(root):
    out = Output(root)
    write_materials(out)
    write_animations(out)
    build_prefabs(out)
    build_scene(out)
    out.write()
    return sorted(out.files)


def check():
    with tempfile.TemporaryDirectory() as tmp:
        files = generate(tmp)
        problems = []
        for rel in files:
            committed = os.path.join(CONTENT, rel)
            if not os.path.exists(committed):
                problems.append("missing: content/" + rel)
            elif not filecmp.cmp(committed, os.path.join(tmp, rel), shallow=False):
                problems.append("differs: content/" + rel)
        for folder in OWNED_FOLDERS:
            here = os.path.join(CONTENT, folder)
            for dirpath, _, names in os.walk(here):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), CONTENT).replace(os.sep, "/")
                    if rel not in files:
                        problems.append("not written by the generator: content/" + rel)
    for p in problems:
        print(p)
    if problems:
        print("content/ is out of date: run tools/make_mission.py")
        return 1
    print("content/ matches tools/make_mission.py (%d files)" % len(files))
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", help="write under this folder instead of content/")
    parser.add_argument("--check", action="store_true", help="compare content/ with a fresh run")
    args = parser.parse_args(argv)
    if args.check:
        return check()
    files = generate(args.out or CONTENT)
    print("wrote %d files under %s" % (len(files), args.out or CONTENT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
