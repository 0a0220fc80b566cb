"""Builds the four giants as skinned glTF models: content/models/giants/<key>.glb.

Run headless: blender -b --factory-startup -P tools/art/giants.py (make art).

Each giant is one body over a low cage (a skin of tapered limbs mirrored left
to right, smoothed by subdivision) and the features that make its outline
(shoulders, head, back), bevelled and subdivided, in three values of its
colours and one glowing accent. The skeleton is the one every character on
foot has (tools/skeleton.py: Model, Model/LegL/ShinL/FootL, Model/Upper/Chest,
Model/Upper/ArmL/ForearmL/HandL, ...), and the clips (clips.py) go inside
the model, so the prefab's objects of those names and the hit spheres below
them move with the body.
"""

import os
import sys

import bpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE)))
import make_mission  # noqa: E402  (the giants' sizes and colours)
import skeleton  # noqa: E402
from animations import MODEL_Y  # noqa: E402
from clips import giant_clips  # noqa: E402
from shapes import ROOT, Rig, body, export, feature, material, material_from, new_parts, reset  # noqa: E402

OUT = os.path.join(ROOT, "content", "models", "giants")
CAGE_EDGES = [("pelvis", "belly"), ("belly", "chest"), ("chest", "neck"), ("pelvis", "hip"), ("hip", "knee"),
              ("knee", "ankle"), ("ankle", "toe"), ("chest", "shoulder"), ("shoulder", "elbow"), ("elbow", "wrist")]


def basalt(g, m):
    sh, w = g.shoulder, g.waist
    feature("sphere", (-4.3, sh - 1.4, 0), (4.4, 3.8, 4.2), m["body"], "ArmL", mirror=True, segments=14, levels=1)
    feature("box", (-g.sx, sh - g.arm, 0), (3.9, 3.4, 3.9), m["body"], "HandL", bevel=0.7, mirror=True)
    feature("box", (0, w + 3.9, 0.3), (7.6, 3.6, 4.4), m["body"], "Chest", bevel=0.8, rot=(4, 0, 0))
    for x, y, s in ((0, w + 5.8, 2.6), (-1.6, w + 5.0, 2.0), (1.6, w + 5.0, 2.0)):
        feature("cone", (x, y, -2.2), (s * 0.62, s, s * 0.62), m["trim"], "Chest", rot=(-30, 0, 0), bevel=0.05)
    feature("box", (0, sh + 1.9, 0.5), (2.8, 2.5, 2.7), m["body"], "Head", bevel=0.5)
    feature("box", (0, sh + 2.6, 1.6), (3.2, 0.7, 0.9), m["trim"], "Head", bevel=0.2)
    feature("box", (-0.6, sh + 2.1, 1.85), (0.6, 0.3, 0.2), m["glow"], "Head", bevel=0.05, levels=0, mirror=True)
    feature("box", (0, w + 3.4, 2.45), (0.5, 3.4, 0.25), m["glow"], "Chest", bevel=0.08, levels=0)
    feature("sphere", (-g.lx, g.hip * 0.5, 1.3), (1.6, 1.4, 1.0), m["glow"], "ShinL", mirror=True, levels=0,
            segments=10)


def zephyra(g, m):
    sh, w = g.shoulder, g.waist
    feature("sphere", (-2.7, sh - 0.5, 0), (2.1, 1.8, 2.1), m["trim"], "ArmL", mirror=True, levels=1)
    feature("box", (-1.9, w + 5.0, -1.6), (0.3, 6.8, 2.9), m["trim"], "Chest", rot=(-10, 0, 28), bevel=0.12,
            mirror=True)
    feature("box", (-3.5, w + 7.9, -2.0), (0.25, 2.6, 1.7), m["accent"], "Chest", rot=(-10, 0, 40), bevel=0.1,
            mirror=True)
    feature("sphere", (0, sh + 2.3, 0.1), (2.0, 2.5, 2.1), m["body"], "Head", levels=1)
    feature("box", (0, sh + 2.5, 0.95), (1.5, 0.45, 0.35), m["glow"], "Head", bevel=0.1, levels=0)
    feature("box", (0, sh + 3.8, -0.2), (0.35, 1.9, 2.5), m["accent"], "Head", rot=(-20, 0, 0), bevel=0.15)
    feature("sphere", (0, w + 3.6, 1.2), (1.1, 1.1, 0.35), m["glow"], "Chest", levels=0)
    feature("cylinder", (-g.sx, sh - g.arm * 0.7, 0), (1.5, 3.0, 1.5), m["trim"], "ForearmL", mirror=True)
    feature("sphere", (-g.sx, sh - g.arm, 0), (1.8, 1.8, 1.8), m["body"], "HandL", mirror=True, levels=1,
            segments=14)


def verdant(g, m):
    sh, w = g.shoulder, g.waist
    feature("sphere", (-3.3, sh - 0.6, 0), (3.9, 2.9, 3.7), m["leaf"], "ArmL", mirror=True, levels=1, segments=12)
    feature("cylinder", (0, w + 3.0, 0), (5.0, 5.2, 3.8), m["body"], "Chest", bevel=0.8)
    feature("box", (0, w + 3.4, 1.75), (3.4, 3.8, 0.8), m["trim"], "Chest", rot=(6, 0, 0), bevel=0.3)
    feature("sphere", (0, w + 4.2, 2.2), (1.0, 1.0, 0.45), m["glow"], "Chest", levels=0)
    feature("box", (0, sh + 1.9, 0.2), (2.4, 2.6, 2.4), m["trim"], "Head", bevel=0.6)
    feature("sphere", (-0.55, sh + 2.1, 1.35), (0.5, 0.5, 0.3), m["glow"], "Head", levels=0, mirror=True, segments=8)
    feature("cylinder", (-1.5, sh + 4.0, 0), (0.5, 3.4, 0.5), m["trim"], "Head", rot=(0, 0, 32), mirror=True,
            segments=8)
    feature("cone", (-2.5, sh + 5.3, 0.3), (0.55, 1.7, 0.55), m["trim"], "Head", rot=(20, 0, 10), mirror=True,
            segments=8)
    feature("sphere", (0, sh + 3.4, -0.2), (2.7, 1.3, 2.7), m["leaf"], "Head", levels=1, segments=12)
    feature("sphere", (-g.sx, sh - g.arm, 0), (3.0, 3.0, 3.0), m["trim"], "HandL", mirror=True, levels=1,
            segments=14)


def voltaic(g, m):
    sh, w = g.shoulder, g.waist
    feature("box", (-3.9, sh - 0.6, 0), (3.0, 1.7, 3.4), m["trim"], "ArmL", rot=(0, 0, 12), bevel=0.4, mirror=True)
    feature("box", (0, w + 3.0, 0.2), (6.6, 3.6, 4.0), m["body"], "Chest", bevel=0.7)
    feature("sphere", (0, w + 3.2, 2.1), (2.0, 2.0, 1.0), m["glow"], "Chest", levels=0)
    feature("box", (-1.8, w + 2.6, 2.15), (0.4, 2.2, 0.12), m["glow"], "Chest", rot=(0, 0, 30), bevel=0.05,
            levels=0, mirror=True)
    feature("cylinder", (-1.4, w + 3.2, -2.4), (1.2, 3.0, 1.2), m["glow"], "Chest", mirror=True, levels=0)
    feature("sphere", (0, sh + 1.6, 0.1), (2.8, 2.7, 2.8), m["body"], "Head", levels=1)
    feature("box", (0, sh + 1.7, 1.25), (2.0, 0.5, 0.45), m["glow"], "Head", bevel=0.1, levels=0)
    for x, z_rot in ((-1.0, 35), (0.0, 0), (1.0, -35)):
        feature("cone", (x, sh + 3.1, -0.1), (0.6, 1.9, 0.6), m["trim"], "Head", rot=(0, 0, z_rot), bevel=0.03,
                segments=10)
    feature("cylinder", (-g.sx, sh - g.arm * 0.75, 0), (2.6, 2.6, 2.6), m["body"], "ForearmL", mirror=True,
            segments=14)
    feature("cylinder", (-g.sx, sh - g.arm * 0.75, 0), (2.8, 0.5, 2.8), m["glow"], "ForearmL", mirror=True,
            levels=0)


# Radii of the body's cage per giant: (across, front to back) or one number.
BODIES = {
    "basalt": ({"pelvis": 2.8, "belly": 2.8, "chest": 3.0, "neck": 1.2, "hip": 2.0, "knee": 1.7, "ankle": 1.4,
                "toe": 1.1, "shoulder": 1.3, "elbow": 1.4, "wrist": 1.5}, basalt),
    "zephyra": ({"pelvis": 1.4, "belly": 1.3, "chest": 1.9, "neck": 0.5, "hip": 0.85, "knee": 0.75, "ankle": 0.6,
                 "toe": 0.55, "shoulder": 0.7, "elbow": 0.6, "wrist": 0.55}, zephyra),
    "verdant": ({"pelvis": 2.0, "belly": 2.2, "chest": 2.4, "neck": 0.9, "hip": 1.3, "knee": 1.2, "ankle": 1.3,
                 "toe": 1.0, "shoulder": 1.0, "elbow": 1.0, "wrist": 1.1}, verdant),
    "voltaic": ({"pelvis": 2.1, "belly": 2.1, "chest": 2.8, "neck": 0.9, "hip": 1.3, "knee": 1.3, "ankle": 1.3,
                 "toe": 1.0, "shoulder": 1.1, "elbow": 1.2, "wrist": 1.3}, voltaic),
}


def rig_of(g):
    """The shared skeleton at the giant's proportions, its pivot where the prefab's Model is."""
    return Rig(skeleton.giant_proportions(g), model_at=(0, MODEL_Y, 0))


def cage_of(g):
    """The trunk, neck and limbs: the centre line and the left half."""
    cage = {
        "pelvis": (0, g.hip - 0.2, 0), "belly": (0, g.waist + (g.shoulder - g.waist) * 0.35, 0.2),
        "chest": (0, g.shoulder - 0.9, 0.1), "neck": (0, g.shoulder + 0.9, 0.1),
        "hip": (-g.lx, g.hip - 0.6, 0), "knee": (-g.lx, g.hip * 0.5, 0.3), "ankle": (-g.lx, 1.0, 0),
        "toe": (-g.lx, 0.6, 1.9),
        "shoulder": (-g.sx, g.shoulder, 0), "elbow": (-g.sx, g.shoulder - g.arm * 0.5, -0.2),
        "wrist": (-g.sx, g.shoulder - g.arm * 0.9, 0.1),
    }
    return cage, CAGE_EDGES


def giant(g):
    reset()
    mats = {
        "body": material(g.key + "_body", g.body, rough=0.7),
        "trim": material(g.key + "_trim", g.trim, rough=0.5, metal=0.2),
        # The glow of its eyes, as the game's own material of that name has it.
        "glow": material_from(g.key + "_glow", g.eyes),
        "accent": material(g.key + "_accent", tuple(min(1.0, c * 0.9 + 0.1) for c in g.accent), rough=0.4,
                           metal=0.5),
        "leaf": material(g.key + "_leaf", (0.18, 0.48, 0.16), rough=0.8),
    }
    rig = rig_of(g)
    rig.build()
    radii, features = BODIES[g.key]
    cage, edges = cage_of(g)
    # Feet and the lower legs in the darker trim: three values on the body.
    parts = [body(rig, cage, edges, radii, mats, trim_below=g.hip * 0.42)]
    before = set(bpy.context.scene.objects)
    features(g, mats)
    parts += new_parts(before)
    export(rig, parts, g.name, os.path.join(OUT, g.key + ".glb"), giant_clips(g.hip, g.run, g.sprint))


def main():
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for g in make_mission.GIANTS:
        if not only or g.key in only:
            giant(g)


main()
