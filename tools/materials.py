"""Materials: the glows, the sun and the sky, the surfaces with generated textures, and the
mirrors (reflective surfaces drawn with a MagicMirror).
"""

import math

from content_files import num
from scene_nodes import mesh, rgba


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
