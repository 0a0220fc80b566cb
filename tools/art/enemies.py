"""Builds the six enemies on foot as skinned glTF models: content/models/enemies/<key>.glb.

Run headless: blender -b --factory-startup -P tools/art/enemies.py (make art).

The skeleton every character on foot has (tools/skeleton.py), scaled by the
kind's size, with its clips inside (clips.py); one body over a cage, and
what each kind reads by at a glance: the brute's shoulders and
horn, the runner's hood, the gunner's helmet and long rifle, the officer's
cap and cape, the guard's shield and antenna mast, the grunt's mask. The
gang's colours are each kind's own from the game's tables.
"""

import os
import sys

import bpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import make_mission  # noqa: E402  (the kinds' sizes and colours)
import enemies as kinds  # noqa: E402  (the prisoner's colours)
import skeleton  # noqa: E402
from clips import person_clips  # noqa: E402
from shapes import ROOT, Rig, body, export, feature, material, material_from, new_parts, reset  # noqa: E402

OUT = os.path.join(ROOT, "content", "models", "enemies")
KINDS = ("grunt", "runner", "brute", "gunner", "officer", "guard")

CAGE = {
    "pelvis": (0, 2.9, 0), "belly": (0, 3.9, 0.05), "chest": (0, 4.9, 0), "neck": (0, 5.8, 0),
    "hip": (-0.6, 2.7, 0), "knee": (-0.6, 1.5, 0.1), "ankle": (-0.6, 0.35, 0), "toe": (-0.6, 0.2, 0.75),
    "shoulder": (-1.35, 5.25, 0), "elbow": (-1.45, 4.2, -0.1), "wrist": (-1.45, 3.15, 0.05),
}
EDGES = [("pelvis", "belly"), ("belly", "chest"), ("chest", "neck"), ("pelvis", "hip"), ("hip", "knee"),
         ("knee", "ankle"), ("ankle", "toe"), ("chest", "shoulder"), ("shoulder", "elbow"), ("elbow", "wrist")]
# Radii by kind: the brute wide, the runner thin.
BUILD = {
    "prisoner": 0.92, "grunt": 1.0, "runner": 0.8, "brute": 1.3, "gunner": 1.0, "officer": 0.95, "guard": 1.1,
}
RADII = {"pelvis": 0.95, "belly": 0.9, "chest": 1.1, "neck": 0.35, "hip": 0.48, "knee": 0.4, "ankle": 0.33,
         "toe": 0.3, "shoulder": 0.36, "elbow": 0.3, "wrist": 0.27}


def grunt(k, m):
    feature("box", (0, 6.2, 0.55), (1.2, 0.5, 0.4), m["dark"], "Head", bevel=0.1)
    feature("box", (0, 6.55, 0.68), (1.0, 0.25, 0.2), m["glow"], "Head", bevel=0.05, levels=0)


def runner(k, m):
    feature("sphere", (0, 6.5, -0.15), (1.6, 1.5, 1.6), m["trim"], "Head")
    feature("box", (0, 4.2, 0.8), (0.3, 2.4, 0.1), m["glow"], "Chest", bevel=0.04, levels=0)


def brute(k, m):
    feature("sphere", (-1.4, 5.5, 0), (1.5, 1.2, 1.5), m["trim"], "ArmL", mirror=True)
    feature("cone", (0, 7.2, 0.1), (0.5, 0.9, 0.5), m["bone"], "Head", bevel=0.03)


def gunner(k, m):
    feature("sphere", (0, 6.7, 0), (1.6, 0.9, 1.6), m["trim"], "Head")
    feature("box", (0, 6.35, 0.7), (0.9, 0.25, 0.2), m["glow"], "Head", bevel=0.05, levels=0)
    # The long weapon it reads by, held in the right hand.
    feature("box", (1.45, 3.0, 1.3), (0.35, 0.45, 3.6), m["dark"], "ForearmR", bevel=0.08)
    feature("cylinder", (1.45, 3.15, 3.4), (0.18, 1.2, 0.18), m["dark"], "ForearmR", rot=(90, 0, 0), levels=0,
            segments=8)


def officer(k, m):
    feature("cylinder", (0, 7.1, 0), (1.5, 0.5, 1.5), m["trim"], "Head", bevel=0.1)
    feature("box", (0, 6.9, 0.75), (1.2, 0.12, 0.6), m["dark"], "Head", bevel=0.04, levels=0)
    feature("box", (-0.5, 4.8, 0.85), (0.4, 0.4, 0.08), m["gold"], "Chest", bevel=0.03, levels=0)
    # The cape, hanging from the shoulders down the back.
    feature("box", (0, 3.9, -0.85), (2.2, 3.0, 0.12), m["trim"], "Chest", rot=(8, 0, 0), bevel=0.04)


def guard(k, m):
    feature("box", (0, 6.35, 0.66), (0.9, 0.3, 0.2), m["glow"], "Head", bevel=0.05, levels=0)
    # A shield on the left arm, as wide as its body.
    feature("box", (-1.9, 3.9, 0.4), (0.2, 2.6, 1.8), m["trim"], "ForearmL", bevel=0.12)


def prisoner(k, m):
    # A civilian: short hair, a collar and rolled sleeves; no glow, no gang colours.
    feature("sphere", (0, 6.75, -0.12), (1.5, 0.9, 1.5), m["hair"], "Head")
    feature("box", (0, 5.55, 0.1), (1.3, 0.3, 1.0), m["trim"], "Chest", bevel=0.1)
    feature("cylinder", (-1.45, 3.55, 0.02), (0.72, 0.3, 0.72), m["body"], "ForearmL", mirror=True, levels=0,
            segments=10)


FEATURES = {"prisoner": prisoner, "grunt": grunt, "runner": runner, "brute": brute, "gunner": gunner,
            "officer": officer, "guard": guard}
GLOWS = {"prisoner": "glow_gold",
         "grunt": "glow_red", "runner": "glow_green", "brute": "glow_orange", "gunner": "glow_green",
         "officer": "glow_gold", "guard": "glow_cyan"}


def enemy(k):
    reset()
    mats = {
        "body": material(k.key + "_body", k.body, rough=0.75),
        "trim": material(k.key + "_trim", k.legs, rough=0.6),
        "skin": material(k.key + "_skin", k.skin, rough=0.8),
        "dark": material(k.key + "_dark", (0.08, 0.08, 0.09), rough=0.4, metal=0.6),
        "bone": material(k.key + "_bone", (0.9, 0.85, 0.75), rough=0.6),
        "glow": material_from(k.key + "_glow", GLOWS[k.key]),
        "gold": material_from(k.key + "_gold", "glow_gold"),
        "hair": material(k.key + "_hair", (0.16, 0.12, 0.1), rough=0.9),
    }
    rig = Rig(skeleton.PERSON, scale=k.scale)
    rig.build()
    build = BUILD[k.key]
    radii = {n: r * build for n, r in RADII.items()}
    # A tenth of a giant's size on screen: one subdivision is as smooth there.
    parts = [body(rig, CAGE, EDGES, radii, mats, trim_below=2.9, levels=1)]
    before = set(bpy.context.scene.objects)
    feature("sphere", (0, 6.3, 0), (1.4, 1.5, 1.4), mats["skin"], "Head")
    feature("sphere", (-1.45, 2.95, 0.05), (0.62, 0.62, 0.62), mats["skin"], "HandL", mirror=True)
    feature("box", (-0.6, 0.2, 0.25), (0.85 * build, 0.4, 1.3), mats["dark"], "FootL", mirror=True, bevel=0.12)
    FEATURES[k.key](k, mats)
    parts += new_parts(before)
    leg = skeleton.PERSON.hip * k.scale
    moves = person_clips(leg, 3, k.chase, prisoner=k.key == "prisoner")
    export(rig, parts, k.name, os.path.join(OUT, k.key + ".glb"), moves)


def main():
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for key in KINDS + ("prisoner",):
        if not only or key in only:
            enemy(kinds.PRISONER if key == "prisoner" else make_mission.ENEMY_KINDS[key])


main()
