"""The one skeleton of every character on foot: the four giants, the enemies on
foot and the prisoner. Same joint names and hierarchy for all; each character
sets the proportions (where its hips, waist, shoulders and hands are).

The scene generators (heroes.py, enemies.py) make an object per joint and the
art scripts (tools/art/) build the armature from the same numbers, so the
clips inside the models move those objects and the hit spheres hanging below
them (Model/LegL/ShinL/Foot, Model/Upper/ArmL/ForearmL/Fist) follow the limbs.
"""


class Proportions:
    """Heights and spreads in the character's own units, from its feet.

    lx: hips' half spread, hip: hip height, waist, shoulder: shoulder height,
    sx: shoulders' half spread, arm: shoulder to fist, head: top of the head
    above the shoulders."""

    def __init__(self, lx, hip, waist, shoulder, sx, arm, head):
        self.lx, self.hip, self.waist, self.shoulder, self.sx, self.arm, self.head = (
            lx, hip, waist, shoulder, sx, arm, head)


# The enemies' and the prisoner's figure, before each kind's scale.
PERSON = Proportions(lx=0.6, hip=2.9, waist=3.0, shoulder=5.3, sx=1.45, arm=2.3, head=1.9)


def giant_proportions(g):
    return Proportions(lx=g.lx, hip=g.hip, waist=g.waist, shoulder=g.shoulder, sx=g.sx, arm=g.arm,
                       head=g.height - g.shoulder)


def joints(p):
    """name -> (parent or None, position from the feet), parents first.

    Arms and head hang from Upper (the trunk); Chest bends the ribs alone, so
    a breath or a twist of the chest moves the shoulders' skin but not the
    hit spheres."""
    sh, w = p.shoulder, p.waist
    out = {"Upper": (None, (0, w, 0)),
           "Chest": ("Upper", (0, w + (sh - w) * 0.5, 0)),
           "Head": ("Upper", (0, sh + p.head * 0.2, 0))}
    for side, sign in (("L", -1), ("R", 1)):
        out["Leg" + side] = (None, (sign * p.lx, p.hip, 0))
        out["Shin" + side] = ("Leg" + side, (sign * p.lx, p.hip * 0.5, 0))
        out["Foot" + side] = ("Shin" + side, (sign * p.lx, p.hip * 0.1, 0))
        out["Arm" + side] = ("Upper", (sign * p.sx, sh, 0))
        out["Forearm" + side] = ("Arm" + side, (sign * p.sx, sh - p.arm * 0.5, 0))
        out["Hand" + side] = ("Forearm" + side, (sign * p.sx, sh - p.arm * 0.92, 0))
    return out


def reach(p):
    """The segment (two points) each joint's weight spreads along: from its
    own place towards its child's, so neighbours blend where they meet."""
    sh, w = p.shoulder, p.waist
    out = {"Upper": ((0, w - p.hip * 0.08, 0), (0, w + (sh - w) * 0.4, 0)),
           "Chest": ((0, w + (sh - w) * 0.55, 0), (0, sh, 0)),
           "Head": ((0, sh + p.head * 0.25, 0), (0, sh + p.head * 0.9, 0))}
    for side, sign in (("L", -1), ("R", 1)):
        x, ax = sign * p.lx, sign * p.sx
        out["Leg" + side] = ((x, p.hip, 0), (x, p.hip * 0.56, 0))
        out["Shin" + side] = ((x, p.hip * 0.44, 0), (x, p.hip * 0.14, 0))
        out["Foot" + side] = ((x, p.hip * 0.06, 0), (x, p.hip * 0.04, p.hip * 0.22))
        out["Arm" + side] = ((ax, sh, 0), (ax, sh - p.arm * 0.44, 0))
        out["Forearm" + side] = ((ax, sh - p.arm * 0.56, 0), (ax, sh - p.arm * 0.86, 0))
        out["Hand" + side] = ((ax, sh - p.arm * 0.94, 0), (ax, sh - p.arm * 1.1, 0))
    return out


def paths(p=PERSON):
    """Each joint's object path from the character's root ("Model/Upper/ArmL")."""
    js = joints(p)

    def path(name):
        parent = js[name][0]
        return (path(parent) if parent else "Model") + "/" + name
    return {name: path(name) for name in js}


def pivots(model, p, model_y=0.0):
    """Makes an object per joint below `model` (the "Model" node, at
    `model_y` above the feet); returns them by joint name."""
    made = {}
    for name, (parent, at) in joints(p).items():
        base = joints(p)[parent][1] if parent else (0, model_y, 0)
        under = made[parent] if parent else model
        made[name] = under.child(name, position=[round(a - c, 4) for a, c in zip(at, base)])
    return made
