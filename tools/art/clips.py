"""The characters' clips, keyed on the shared skeleton (tools/skeleton.py) and
exported inside each model (giants.py, enemies.py), named as the animator
controllers play them ("giants/basalt#run").

Poses are engine Euler degrees per joint (as scene files write them): a
positive turn about X swings a hanging limb back (bends a knee, points the
toes, nods the head, leans the trunk forward), a negative one forward (lifts
a thigh or an arm, bends an elbow); Z spreads the arms (ArmL negative, ArmR
positive). "Model" turns the whole figure about its pivot and "Model.at"
moves that pivot (offsets in units of the figure's leg length, so one clip
fits every size). Keys ease in and out (Bezier, automatic clamped handles);
loops are cyclic curves, so they meet without a pop in place or in speed.

Gaits are made per character from its leg length and the speed the game moves
it at: the stride is the distance the body travels while a foot is down, so
feet do not slide.
"""

import math

FPS = 30


class Clip:
    def __init__(self, length, loop, tracks):
        self.length, self.loop, self.tracks = length, loop, tracks


def cyc(fn, length, n=8):
    """n keys over one loop of fn(phase in 0..1), the last equal to the first."""
    keys = [(length * i / n, fn(i / n)) for i in range(n)]
    return keys + [(length, fn(0.0))]


def keys_at(length, values):
    """Keys at the given fractions of the length: [(fraction, value)...]."""
    return [(length * f, v) for f, v in values]


def angle(x=0.0, y=0.0, z=0.0):
    return (x, y, z)


# ---------------------------------------------------------------------------
# Gaits


def stride_cycle(leg, speed, target, low, high):
    """The thigh's swing (degrees) that makes a cycle of about `target`
    seconds at `speed`, within low..high: 2 * leg * sin(swing) = speed * T / 2."""
    if speed <= 0:
        return low
    swing = math.degrees(math.asin(max(-1.0, min(1.0, speed * target / (4 * leg)))))
    return max(low, min(high, swing))


def smooth(points, ph):
    """A smooth step through (phase, value) points."""
    ph %= 1
    for (a, va), (b, vb) in zip(points, points[1:]):
        if a <= ph <= b:
            s = (ph - a) / (b - a)
            s = s * s * (3 - 2 * s)
            return va + (vb - va) * s
    return points[-1][1]


def ankle_forward(leg, thigh, knee):
    """How far forward of the hip the ankle is: thigh and shin as the
    skeleton has them (hip to knee half the hip's height, knee to ankle 0.4)."""
    a, k = math.radians(thigh), math.radians(knee)
    return -0.5 * leg * math.sin(a) - 0.4 * leg * math.sin(a + k)


def gait(leg, speed, kind, giant):
    """A walk, run or sprint loop at `speed` for a figure whose hips are
    `leg` above its feet. The cycle's length is worked out from the pose: the
    foot on the ground moves back under the hip as fast as the body goes
    forward, so it stays where it was put down."""
    target, low, high, knee_swing, knee_stance, lean, arm, elbow = {
        "walk": (1.5 if giant else 1.05, 12, 24, 55, 14, 3, 0.8, -20),
        "run": (1.0 if giant else 0.7, 20, 36, 90, 22, 10, 1.1, -60),
        "sprint": (0.85 if giant else 0.6, 26, 42, 105, 26, 18, 1.3, -80),
    }[kind]
    swing = stride_cycle(leg, speed, target, low, high)
    cos = lambda ph: math.cos(2 * math.pi * ph)  # noqa: E731

    def knee(ph):
        # Soft under the weight, folded high in the swing, straight to reach.
        return smooth([(0, 5), (0.15, knee_stance), (0.35, 8), (0.5, knee_stance + 6), (0.68, knee_swing),
                       (0.88, 20), (1.0, 5)], ph)

    def ankle(ph):
        return smooth([(0, -12), (0.12, 2), (0.4, 6), (0.55, 28), (0.7, 8), (0.88, -8), (1.0, -12)], ph)

    # While a foot is down (the first half of its cycle) its ankle goes back
    # under the hip at a steady rate and the hip rides over it at the height
    # the leg reaches, so the foot stays put; then it swings forward again.
    front, back = ankle_forward(leg, -swing, knee(0.0)), ankle_forward(leg, swing, knee(0.5))

    def planted_thigh(ph):
        want = front + (back - front) * ph / 0.5
        lo, hi = -swing - 30.0, swing + 30.0
        for _ in range(40):
            mid = (lo + hi) / 2
            if ankle_forward(leg, mid, knee(ph)) > want:
                lo = mid
            else:
                hi = mid
        return (lo + hi) / 2

    def thigh(ph):
        ph %= 1
        return planted_thigh(ph) if ph < 0.5 else swing * cos(ph - 0.5)

    def hip_height(ph):
        ph %= 0.5
        a, k = math.radians(planted_thigh(ph)), math.radians(knee(ph))
        return 0.5 * math.cos(a) + 0.4 * math.cos(a + k) - 0.9

    length = round((front - back) / (speed * 0.5) * FPS) / FPS if speed > 0 else target

    n = 24
    tracks = {
        "LegL": cyc(lambda ph: angle(thigh(ph)), length, n),
        "LegR": cyc(lambda ph: angle(thigh(ph + 0.5)), length, n),
        "ShinL": cyc(lambda ph: angle(knee(ph)), length, n),
        "ShinR": cyc(lambda ph: angle(knee(ph + 0.5)), length, n),
        "FootL": cyc(lambda ph: angle(ankle(ph)), length, n),
        "FootR": cyc(lambda ph: angle(ankle(ph + 0.5)), length, n),
        # Arms swing against the legs, the trunk twists with the arms.
        "ArmL": cyc(lambda ph: angle(arm * swing * cos(ph), 0, -6), length, n),
        "ArmR": cyc(lambda ph: angle(arm * swing * cos(ph + 0.5), 0, 6), length, n),
        "ForearmL": cyc(lambda ph: angle(elbow - 10 * cos(ph)), length, n),
        "ForearmR": cyc(lambda ph: angle(elbow - 10 * cos(ph + 0.5)), length, n),
        "HandL": [(0, angle(-10))], "HandR": [(0, angle(-10))],
        "Upper": cyc(lambda ph: angle(lean + 1.5 * math.cos(4 * math.pi * ph), 5 * cos(ph), 0), length, n),
        "Chest": cyc(lambda ph: angle(0, -3 * cos(ph), 0), length, n),
        # The head keeps its eyes on the road.
        "Head": cyc(lambda ph: angle(-lean * 0.6, -2 * cos(ph), 0), length, n),
        "Model": cyc(lambda ph: angle(0, 0, 2.5 * math.sin(2 * math.pi * ph)), length, n),
        "Model.at": cyc(lambda ph: (0, hip_height(ph), 0), length, n),
    }
    return Clip(length, True, tracks)


# ---------------------------------------------------------------------------
# The giants


def giant_clips(leg, run, sprint):
    c = {}
    c["idle"] = Clip(3.2, True, {
        "Upper": keys_at(3.2, [(0, angle(1)), (0.5, angle(2.5, 2)), (1, angle(1))]),
        "Chest": keys_at(3.2, [(0, angle(0)), (0.5, angle(-2.5)), (1, angle(0))]),
        "Head": keys_at(3.2, [(0, angle(0, 0)), (0.3, angle(2, 6)), (0.7, angle(-1, -4)), (1, angle(0, 0))]),
        "ArmL": keys_at(3.2, [(0, angle(0, 0, -6)), (0.5, angle(-4, 0, -9)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(3.2, [(0, angle(0, 0, 6)), (0.5, angle(-4, 0, 9)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(3.2, [(0, angle(-14)), (0.5, angle(-20)), (1, angle(-14))]),
        "ForearmR": keys_at(3.2, [(0, angle(-14)), (0.5, angle(-20)), (1, angle(-14))]),
        "HandL": [(0, angle(-15))], "HandR": [(0, angle(-15))],
        "LegL": [(0, angle(-3, 0, -2))], "LegR": [(0, angle(0, 0, 2))],
        "ShinL": [(0, angle(5))], "ShinR": [(0, angle(3))], "FootL": [(0, angle(-2))], "FootR": [(0, angle(-3))],
        "Model.at": keys_at(3.2, [(0, (0, 0, 0)), (0.5, (0, -0.012, 0)), (1, (0, 0, 0))]),
    })
    c["run"] = gait(leg, run, "run", True)
    c["sprint"] = gait(leg, sprint, "sprint", True)
    # Jump: a push off both legs, then a tuck held while in the air.
    c["jump"] = Clip(0.5, False, {
        "Model.at": keys_at(0.5, [(0, (0, -0.08, 0)), (0.16, (0, 0.02, 0)), (1, (0, 0.05, 0))]),
        "Upper": keys_at(0.5, [(0, angle(16)), (0.3, angle(-4)), (1, angle(6))]),
        "ArmL": keys_at(0.5, [(0, angle(30, 0, -10)), (0.35, angle(-150, 0, -20)), (1, angle(-130, 0, -25))]),
        "ArmR": keys_at(0.5, [(0, angle(30, 0, 10)), (0.35, angle(-150, 0, 20)), (1, angle(-130, 0, 25))]),
        "ForearmL": keys_at(0.5, [(0, angle(-20)), (1, angle(-35))]),
        "ForearmR": keys_at(0.5, [(0, angle(-20)), (1, angle(-35))]),
        "LegL": keys_at(0.5, [(0, angle(-30)), (0.3, angle(5)), (1, angle(-60))]),
        "LegR": keys_at(0.5, [(0, angle(-30)), (0.3, angle(10)), (1, angle(-20))]),
        "ShinL": keys_at(0.5, [(0, angle(55)), (0.3, angle(5)), (1, angle(85))]),
        "ShinR": keys_at(0.5, [(0, angle(55)), (0.3, angle(5)), (1, angle(40))]),
        "FootL": keys_at(0.5, [(0, angle(-20)), (0.3, angle(35)), (1, angle(15))]),
        "FootR": keys_at(0.5, [(0, angle(-20)), (0.3, angle(35)), (1, angle(25))]),
        "Head": keys_at(0.5, [(0, angle(-8)), (1, angle(-4))]),
    })
    # Land: the weight sinks into the knees, overshoots a little and settles.
    c["land"] = Clip(0.6, False, {
        "Model.at": keys_at(0.6, [(0, (0, -0.02, 0)), (0.2, (0, -0.16, 0)), (0.55, (0, 0.012, 0)), (1, (0, 0, 0))]),
        "Upper": keys_at(0.6, [(0, angle(4)), (0.22, angle(22)), (0.6, angle(-2)), (1, angle(1))]),
        "Head": keys_at(0.6, [(0, angle(0)), (0.25, angle(-12)), (1, angle(0))]),
        "LegL": keys_at(0.6, [(0, angle(-20)), (0.22, angle(-50, 0, -4)), (1, angle(-3, 0, -2))]),
        "LegR": keys_at(0.6, [(0, angle(-15)), (0.22, angle(-45, 0, 4)), (1, angle(0, 0, 2))]),
        "ShinL": keys_at(0.6, [(0, angle(20)), (0.22, angle(85)), (1, angle(5))]),
        "ShinR": keys_at(0.6, [(0, angle(20)), (0.22, angle(80)), (1, angle(3))]),
        "FootL": keys_at(0.6, [(0, angle(0)), (0.22, angle(-35)), (1, angle(-2))]),
        "FootR": keys_at(0.6, [(0, angle(0)), (0.22, angle(-35)), (1, angle(-3))]),
        "ArmL": keys_at(0.6, [(0, angle(-60, 0, -25)), (0.22, angle(-20, 0, -35)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(0.6, [(0, angle(-60, 0, 25)), (0.22, angle(-20, 0, 35)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(0.6, [(0, angle(-30)), (0.3, angle(-45)), (1, angle(-14))]),
        "ForearmR": keys_at(0.6, [(0, angle(-30)), (0.3, angle(-45)), (1, angle(-14))]),
    })
    # Fall: off a ledge or past a jump's top, the arms come up a little and
    # the legs part, with a slow flutter of the limbs while it lasts.
    c["fall"] = Clip(1.2, True, {
        "Upper": keys_at(1.2, [(0, angle(-4)), (0.5, angle(-8)), (1, angle(-4))]),
        "Head": keys_at(1.2, [(0, angle(8)), (0.5, angle(4)), (1, angle(8))]),
        "ArmL": keys_at(1.2, [(0, angle(-30, 0, -38)), (0.5, angle(-40, 0, -46)), (1, angle(-30, 0, -38))]),
        "ArmR": keys_at(1.2, [(0, angle(-34, 0, 40)), (0.5, angle(-26, 0, 34)), (1, angle(-34, 0, 40))]),
        "ForearmL": keys_at(1.2, [(0, angle(-25)), (0.5, angle(-35)), (1, angle(-25))]),
        "ForearmR": keys_at(1.2, [(0, angle(-32)), (0.5, angle(-24)), (1, angle(-32))]),
        "HandL": [(0, angle(-10))], "HandR": [(0, angle(-10))],
        "LegL": keys_at(1.2, [(0, angle(-22, 0, -9)), (0.5, angle(-14, 0, -11)), (1, angle(-22, 0, -9))]),
        "LegR": keys_at(1.2, [(0, angle(-8, 0, 9)), (0.5, angle(-16, 0, 11)), (1, angle(-8, 0, 9))]),
        "ShinL": keys_at(1.2, [(0, angle(32)), (0.5, angle(22)), (1, angle(32))]),
        "ShinR": keys_at(1.2, [(0, angle(16)), (0.5, angle(28)), (1, angle(16))]),
        "FootL": [(0, angle(15))], "FootR": [(0, angle(15))],
    })
    c["fly"] = Clip(1.6, True, {
        "Model": [(0, angle(72))],
        "Upper": keys_at(1.6, [(0, angle(-6)), (0.5, angle(-9)), (1, angle(-6))]),
        "Head": [(0, angle(-45))],
        "ArmL": keys_at(1.6, [(0, angle(-170, 0, -8)), (0.5, angle(-164, 0, -12)), (1, angle(-170, 0, -8))]),
        "ArmR": keys_at(1.6, [(0, angle(-12, 0, 14)), (0.5, angle(-20, 0, 18)), (1, angle(-12, 0, 14))]),
        "ForearmL": [(0, angle(-4))], "ForearmR": [(0, angle(-35))],
        "HandL": [(0, angle(-30))],
        "LegL": keys_at(1.6, [(0, angle(6, 0, -3)), (0.5, angle(14, 0, -3)), (1, angle(6, 0, -3))]),
        "LegR": keys_at(1.6, [(0, angle(16, 0, 3)), (0.5, angle(8, 0, 3)), (1, angle(16, 0, 3))]),
        "ShinL": keys_at(1.6, [(0, angle(12)), (0.5, angle(28)), (1, angle(12))]),
        "ShinR": keys_at(1.6, [(0, angle(34)), (0.5, angle(18)), (1, angle(34))]),
        "FootL": [(0, angle(40))], "FootR": [(0, angle(40))],
        "Model.at": keys_at(1.6, [(0, (0, 0, 0)), (0.5, (0, 0.04, 0)), (1, (0, 0, 0))]),
    })
    # Hit: a blow taken standing. The chest and head snap back, the arms are
    # flung out and the knees give a little, then it settles into the idle's
    # opening pose, so the way back is seamless.
    c["hit"] = Clip(0.4, False, {
        "Upper": keys_at(0.4, [(0, angle(1)), (0.22, angle(-14, 6)), (0.6, angle(5, -2)), (1, angle(1))]),
        "Chest": keys_at(0.4, [(0, angle(0)), (0.2, angle(-10, 4)), (0.6, angle(3)), (1, angle(0))]),
        "Head": keys_at(0.4, [(0, angle(0)), (0.18, angle(-22, -10)), (0.6, angle(8, 3)), (1, angle(0))]),
        "ArmL": keys_at(0.4, [(0, angle(0, 0, -6)), (0.25, angle(-8, 0, -16)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(0.4, [(0, angle(0, 0, 6)), (0.25, angle(-6, 0, 18)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(0.4, [(0, angle(-14)), (0.25, angle(-38)), (1, angle(-14))]),
        "ForearmR": keys_at(0.4, [(0, angle(-14)), (0.25, angle(-32)), (1, angle(-14))]),
        "HandL": [(0, angle(-15))], "HandR": [(0, angle(-15))],
        "LegL": keys_at(0.4, [(0, angle(-3, 0, -2)), (0.3, angle(-14, 0, -3)), (1, angle(-3, 0, -2))]),
        "LegR": keys_at(0.4, [(0, angle(0, 0, 2)), (0.3, angle(-8, 0, 3)), (1, angle(0, 0, 2))]),
        "ShinL": keys_at(0.4, [(0, angle(5)), (0.3, angle(22)), (1, angle(5))]),
        "ShinR": keys_at(0.4, [(0, angle(3)), (0.3, angle(16)), (1, angle(3))]),
        "FootL": keys_at(0.4, [(0, angle(-2)), (0.3, angle(-9)), (1, angle(-2))]),
        "FootR": keys_at(0.4, [(0, angle(-3)), (0.3, angle(-8)), (1, angle(-3))]),
        "Model.at": keys_at(0.4, [(0, (0, 0, 0)), (0.3, (0, -0.03, 0)), (1, (0, 0, 0))]),
    })
    # Between blows the fists hang low and the idle hand swings back: both
    # fists carry hit spheres, live through the blow, so only the striking
    # one may come forward.
    guard = {"ForearmL": angle(-22), "ForearmR": angle(-22), "HandL": angle(-20), "HandR": angle(-20)}

    def punch(arm, other, sign):
        """A straight punch: the fist drawn back and the trunk turned away
        (anticipation), the blow with the trunk turning into it, the arm past
        its mark (follow-through), back to the guard."""
        f = "Forearm" + arm[-1]
        fo = "Forearm" + other[-1]
        return Clip(0.5, False, {
            "Upper": keys_at(0.5, [(0, angle(2)), (0.24, angle(0, 22 * sign)), (0.44, angle(12, -20 * sign)),
                                   (0.64, angle(13, -24 * sign)), (1, angle(2))]),
            "Chest": keys_at(0.5, [(0, angle(0)), (0.24, angle(-4, 6 * sign)), (0.44, angle(4, -8 * sign)),
                                   (1, angle(0))]),
            "Head": keys_at(0.5, [(0, angle(0)), (0.24, angle(4, -14 * sign)), (0.5, angle(2, 12 * sign)),
                                  (1, angle(0))]),
            arm: keys_at(0.5, [(0, angle(0, 0, 8 * sign)), (0.24, angle(40, 0, 16 * sign)),
                               (0.44, angle(-78, 0, 2 * sign)), (0.64, angle(-84, 0, 0)), (1, angle(0, 0, 8 * sign))]),
            f: keys_at(0.5, [(0, guard[f]), (0.24, angle(-110)), (0.44, angle(-8)), (0.64, angle(-4)),
                             (1, guard[f])]),
            other: keys_at(0.5, [(0, angle(0, 0, -8 * sign)), (0.44, angle(30, 0, -14 * sign)),
                                 (1, angle(0, 0, -8 * sign))]),
            fo: keys_at(0.5, [(0, guard[fo]), (0.44, angle(-40)), (1, guard[fo])]),
            "HandL": [(0, guard["HandL"])], "HandR": [(0, guard["HandR"])],
            # The feet stay where they stand: the hit spheres on them are live
            # through a blow, and a foot put forward would land a second hit.
            "LegL": [(0, angle(-6, 0, -4))], "LegR": [(0, angle(4, 0, 4))],
            "ShinL": [(0, angle(12))], "ShinR": [(0, angle(6))],
            "FootL": [(0, angle(-6))], "FootR": [(0, angle(-10))],
            "Model.at": keys_at(0.5, [(0, (0, -0.01, 0)), (0.44, (0, -0.03, 0)), (1, (0, -0.01, 0))]),
        })
    c["attack1"] = punch("ArmR", "ArmL", 1)
    c["attack2"] = punch("ArmL", "ArmR", -1)
    # The third blow: both fists up over the head and down together.
    c["attack3"] = Clip(0.6, False, {
        "Upper": keys_at(0.6, [(0, angle(0)), (0.28, angle(-14)), (0.5, angle(24)), (0.7, angle(26)), (1, angle(2))]),
        "Head": keys_at(0.6, [(0, angle(0)), (0.28, angle(-10)), (0.5, angle(-6)), (1, angle(0))]),
        "ArmL": keys_at(0.6, [(0, angle(0, 0, -8)), (0.28, angle(-170, 0, -12)), (0.5, angle(-70, 0, 4)),
                              (0.7, angle(-60, 0, 4)), (1, angle(-4, 0, -6))]),
        "ArmR": keys_at(0.6, [(0, angle(0, 0, 8)), (0.28, angle(-170, 0, 12)), (0.5, angle(-70, 0, -4)),
                              (0.7, angle(-60, 0, -4)), (1, angle(-4, 0, 6))]),
        "ForearmL": keys_at(0.6, [(0, angle(-40)), (0.28, angle(-70)), (0.5, angle(-10)), (1, angle(-20))]),
        "ForearmR": keys_at(0.6, [(0, angle(-40)), (0.28, angle(-70)), (0.5, angle(-10)), (1, angle(-20))]),
        "HandL": [(0, angle(-30))], "HandR": [(0, angle(-30))],
        # A crouch into the blow with the feet where they stood (thigh, knee
        # and ankle turns that keep each foot under itself and flat).
        "LegL": keys_at(0.6, [(0, angle(0, 0, -3)), (0.28, angle(0, 0, -3)), (0.5, angle(-30, 0, -3)),
                              (0.72, angle(-30, 0, -3)), (1, angle(0, 0, -3))]),
        "LegR": keys_at(0.6, [(0, angle(0, 0, 3)), (0.28, angle(0, 0, 3)), (0.5, angle(-30, 0, 3)),
                              (0.72, angle(-30, 0, 3)), (1, angle(0, 0, 3))]),
        "ShinL": keys_at(0.6, [(0, angle(4)), (0.28, angle(0)), (0.5, angle(69)), (0.72, angle(69)), (1, angle(4))]),
        "ShinR": keys_at(0.6, [(0, angle(4)), (0.28, angle(0)), (0.5, angle(69)), (0.72, angle(69)), (1, angle(4))]),
        "FootL": keys_at(0.6, [(0, angle(-4)), (0.28, angle(0)),
                               (0.5, angle(-39)), (0.72, angle(-39)), (1, angle(-4))]),
        "FootR": keys_at(0.6, [(0, angle(-4)), (0.28, angle(0)),
                               (0.5, angle(-39)), (0.72, angle(-39)), (1, angle(-4))]),
        "Model.at": keys_at(0.6, [(0, (0, 0, 0)), (0.28, (0, 0.0, 0)), (0.5, (0, -0.155, 0)),
                                  (0.72, (0, -0.155, 0)), (1, (0, 0, 0))]),
    })
    # The kick: the knee drawn up and the body leaning back, the leg snapping
    # out as the hit window opens, held, then set down.
    c["strong"] = Clip(0.9, False, {
        "Upper": keys_at(0.9, [(0, angle(0)), (0.28, angle(-8, 10)), (0.42, angle(-18, -6)), (0.65, angle(-16, -4)),
                               (1, angle(0))]),
        "Head": keys_at(0.9, [(0, angle(0)), (0.42, angle(14)), (1, angle(0))]),
        "ArmL": keys_at(0.9, [(0, angle(-10, 0, -10)), (0.3, angle(-50, 0, -30)), (0.42, angle(20, 0, -40)),
                              (0.7, angle(15, 0, -35)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(0.9, [(0, angle(-10, 0, 10)), (0.3, angle(30, 0, 30)), (0.42, angle(-40, 0, 35)),
                              (0.7, angle(-30, 0, 30)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(0.9, [(0, angle(-60)), (0.42, angle(-40)), (1, angle(-14))]),
        "ForearmR": keys_at(0.9, [(0, angle(-60)), (0.42, angle(-40)), (1, angle(-14))]),
        "LegR": keys_at(0.9, [(0, angle(0, 0, 3)), (0.3, angle(-70, 0, 3)), (0.42, angle(-95, 0, 2)),
                              (0.65, angle(-90, 0, 2)), (0.85, angle(-20, 0, 2)), (1, angle(0, 0, 2))]),
        "ShinR": keys_at(0.9, [(0, angle(5)), (0.3, angle(110)), (0.42, angle(4)), (0.65, angle(8)),
                               (0.85, angle(40)), (1, angle(3))]),
        "FootR": keys_at(0.9, [(0, angle(0)), (0.3, angle(30)), (0.42, angle(-25)), (0.65, angle(-20)),
                               (1, angle(-3))]),
        "LegL": keys_at(0.9, [(0, angle(0, 0, -2)), (0.42, angle(-14, 0, -4)), (0.8, angle(-10, 0, -3)),
                              (1, angle(-3, 0, -2))]),
        "ShinL": keys_at(0.9, [(0, angle(5)), (0.3, angle(24)), (0.42, angle(18)), (1, angle(5))]),
        "FootL": keys_at(0.9, [(0, angle(-2)), (0.3, angle(-12)), (0.42, angle(-4)), (1, angle(-2))]),
        "Model.at": keys_at(0.9, [(0, (0, 0, 0)), (0.3, (0, -0.05, 0)), (0.42, (0, -0.01, -0.04)),
                                  (0.85, (0, -0.02, 0)), (1, (0, 0, 0))]),
    })
    c["roll"] = Clip(0.6, False, {
        "Model": keys_at(0.6, [(0, angle(0)), (0.25, angle(90)), (0.5, angle(180)), (0.75, angle(270)),
                               (1, angle(360))]),
        "Model.at": keys_at(0.6, [(0, (0, 0, 0)), (0.25, (0, -0.42, 0)), (0.75, (0, -0.42, 0)), (1, (0, 0, 0))]),
        "Upper": [(0, angle(35))], "Head": [(0, angle(30))],
        "ArmL": [(0, angle(-120, 0, -10))], "ArmR": [(0, angle(-120, 0, 10))],
        "ForearmL": [(0, angle(-90))], "ForearmR": [(0, angle(-90))],
        "LegL": [(0, angle(-85))], "LegR": [(0, angle(-85))],
        "ShinL": [(0, angle(115))], "ShinR": [(0, angle(115))],
        "FootL": [(0, angle(20))], "FootR": [(0, angle(20))],
    })
    # Death: struck back, the knees give, down on the back with a bounce.
    c["death"] = Clip(1.4, False, {
        "Model": keys_at(1.4, [(0, angle(0)), (0.15, angle(-10)), (0.4, angle(-25)), (0.75, angle(-92)),
                               (0.85, angle(-86)), (1, angle(-90))]),
        "Model.at": keys_at(1.4, [(0, (0, 0, 0)), (0.4, (0, -0.2, -0.1)), (0.75, (0, -0.68, -0.3)),
                                  (0.85, (0, -0.62, -0.3)), (1, (0, -0.66, -0.3))]),
        "Upper": keys_at(1.4, [(0, angle(0)), (0.15, angle(-20)), (0.45, angle(15)), (0.75, angle(-5)), (1, angle(0))]),
        "Head": keys_at(1.4, [(0, angle(0)), (0.15, angle(-25)), (0.45, angle(20)), (0.8, angle(-20)),
                              (1, angle(-10, 25))]),
        "ArmL": keys_at(1.4, [(0, angle(0)), (0.15, angle(-40, 0, -30)), (0.75, angle(-80, 0, -60)),
                              (1, angle(-70, 0, -70))]),
        "ArmR": keys_at(1.4, [(0, angle(0)), (0.15, angle(-30, 0, 35)), (0.75, angle(-60, 0, 55)),
                              (1, angle(-50, 0, 65))]),
        "ForearmL": keys_at(1.4, [(0, angle(-10)), (0.5, angle(-50)), (1, angle(-20))]),
        "ForearmR": keys_at(1.4, [(0, angle(-10)), (0.5, angle(-40)), (1, angle(-15))]),
        "LegL": keys_at(1.4, [(0, angle(0)), (0.4, angle(-35, 0, -5)), (0.8, angle(-20, 0, -10)),
                              (1, angle(-10, 0, -12))]),
        "LegR": keys_at(1.4, [(0, angle(0)), (0.4, angle(-15, 0, 5)), (0.8, angle(-30, 0, 8)), (1, angle(-25, 0, 10))]),
        "ShinL": keys_at(1.4, [(0, angle(5)), (0.4, angle(70)), (0.8, angle(30)), (1, angle(15))]),
        "ShinR": keys_at(1.4, [(0, angle(5)), (0.4, angle(50)), (0.8, angle(50)), (1, angle(45))]),
        "FootL": [(0, angle(10))], "FootR": [(0, angle(10))],
    })
    # The ground slam: up on the toes with both hands high (0.3 s), then
    # down on the ground as the power strikes (0.5 s), a bounce, and up.
    c["slam"] = Clip(1.0, False, {
        "Upper": keys_at(1.0, [(0, angle(0)), (0.3, angle(-16)), (0.45, angle(20)), (0.5, angle(34)),
                               (0.62, angle(30)), (1, angle(1))]),
        "Chest": keys_at(1.0, [(0, angle(0)), (0.3, angle(-6)), (0.5, angle(6)), (1, angle(0))]),
        "Head": keys_at(1.0, [(0, angle(0)), (0.3, angle(-18)), (0.5, angle(-16)), (1, angle(0))]),
        "ArmL": keys_at(1.0, [(0, angle(0, 0, -6)), (0.3, angle(-175, 0, -14)), (0.45, angle(-80, 0, -4)),
                              (0.5, angle(-45, 0, 0)), (0.62, angle(-40, 0, -2)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(1.0, [(0, angle(0, 0, 6)), (0.3, angle(-175, 0, 14)), (0.45, angle(-80, 0, 4)),
                              (0.5, angle(-45, 0, 0)), (0.62, angle(-40, 0, 2)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(1.0, [(0, angle(-14)), (0.3, angle(-50)), (0.5, angle(-5)), (1, angle(-14))]),
        "ForearmR": keys_at(1.0, [(0, angle(-14)), (0.3, angle(-50)), (0.5, angle(-5)), (1, angle(-14))]),
        "HandL": keys_at(1.0, [(0, angle(-15)), (0.3, angle(-40)), (0.5, angle(10)), (1, angle(-15))]),
        "HandR": keys_at(1.0, [(0, angle(-15)), (0.3, angle(-40)), (0.5, angle(10)), (1, angle(-15))]),
        "LegL": keys_at(1.0, [(0, angle(-3, 0, -2)), (0.3, angle(0, 0, -2)), (0.5, angle(-40, 0, -8)),
                              (0.62, angle(-42, 0, -8)), (1, angle(-3, 0, -2))]),
        "LegR": keys_at(1.0, [(0, angle(0, 0, 2)), (0.3, angle(4, 0, 2)), (0.5, angle(-20, 0, 8)),
                              (0.62, angle(-22, 0, 8)), (1, angle(0, 0, 2))]),
        "ShinL": keys_at(1.0, [(0, angle(5)), (0.3, angle(0)), (0.5, angle(80)), (0.62, angle(84)), (1, angle(5))]),
        "ShinR": keys_at(1.0, [(0, angle(3)), (0.3, angle(0)), (0.5, angle(60)), (0.62, angle(64)), (1, angle(3))]),
        "FootL": keys_at(1.0, [(0, angle(-2)), (0.3, angle(25)), (0.5, angle(-38)), (1, angle(-2))]),
        "FootR": keys_at(1.0, [(0, angle(-3)), (0.3, angle(25)), (0.5, angle(-30)), (1, angle(-3))]),
        "Model.at": keys_at(1.0, [(0, (0, 0, 0)), (0.3, (0, 0.06, 0)), (0.5, (0, -0.24, 0.05)),
                                  (0.6, (0, -0.2, 0.05)), (0.68, (0, -0.23, 0.05)), (1, (0, 0, 0))]),
    })
    # The throw: the arm drawn back with the trunk turned away, the bolt
    # leaves the hand at 0.3 s, the arm follows through across the body.
    c["throw"] = Clip(0.8, False, {
        "Upper": keys_at(0.8, [(0, angle(0)), (0.25, angle(-6, 34)), (0.375, angle(10, -26)), (0.5, angle(14, -32)),
                               (1, angle(1))]),
        "Head": keys_at(0.8, [(0, angle(0)), (0.25, angle(0, -28)), (0.375, angle(0, 20)), (1, angle(0))]),
        "ArmR": keys_at(0.8, [(0, angle(0, 0, 6)), (0.25, angle(50, 0, 30)), (0.375, angle(-100, 0, 4)),
                              (0.5, angle(-70, 0, -25)), (1, angle(0, 0, 6))]),
        "ForearmR": keys_at(0.8, [(0, angle(-14)), (0.25, angle(-120)), (0.375, angle(-10)), (0.5, angle(-30)),
                                  (1, angle(-14))]),
        "HandR": keys_at(0.8, [(0, angle(-15)), (0.25, angle(-50)), (0.375, angle(30)), (1, angle(-15))]),
        "ArmL": keys_at(0.8, [(0, angle(0, 0, -6)), (0.25, angle(-80, 0, -20)), (0.4, angle(10, 0, -25)),
                              (1, angle(0, 0, -6))]),
        "ForearmL": keys_at(0.8, [(0, angle(-14)), (0.25, angle(-30)), (0.4, angle(-60)), (1, angle(-14))]),
        "LegL": keys_at(0.8, [(0, angle(-3, 0, -2)), (0.375, angle(-25, 0, -4)), (1, angle(-3, 0, -2))]),
        "LegR": keys_at(0.8, [(0, angle(0, 0, 2)), (0.25, angle(-8, 0, 4)), (0.375, angle(15, 0, 4)),
                              (1, angle(0, 0, 2))]),
        "ShinL": keys_at(0.8, [(0, angle(5)), (0.375, angle(22)), (1, angle(5))]),
        "ShinR": keys_at(0.8, [(0, angle(3)), (0.25, angle(25)), (0.375, angle(10)), (1, angle(3))]),
        "FootL": keys_at(0.8, [(0, angle(-2)), (0.375, angle(4)), (1, angle(-2))]),
        "FootR": keys_at(0.8, [(0, angle(-3)), (0.375, angle(-18)), (1, angle(-3))]),
        "Model.at": keys_at(0.8, [(0, (0, 0, 0)), (0.25, (0, -0.04, -0.04)), (0.4, (0, -0.05, 0.06)),
                                  (1, (0, 0, 0))]),
    })
    # The tornado call: a crouch, a spin with the arms out, the arms up.
    c["summon"] = Clip(1.0, False, {
        "Upper": keys_at(1.0, [(0, angle(0)), (0.12, angle(10, -20)), (0.35, angle(0, 120)), (0.55, angle(0, 240)),
                               (0.7, angle(-8, 360)), (1, angle(0, 360))]),
        "Head": keys_at(1.0, [(0, angle(0)), (0.35, angle(-10)), (0.8, angle(-20)), (1, angle(0))]),
        "ArmL": keys_at(1.0, [(0, angle(0, 0, -6)), (0.15, angle(-20, 0, -40)), (0.35, angle(-10, 0, -88)),
                              (0.7, angle(-20, 0, -95)), (0.85, angle(-160, 0, -25)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(1.0, [(0, angle(0, 0, 6)), (0.15, angle(-20, 0, 40)), (0.35, angle(-10, 0, 88)),
                              (0.7, angle(-20, 0, 95)), (0.85, angle(-160, 0, 25)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(1.0, [(0, angle(-14)), (0.35, angle(-5)), (0.85, angle(-25)), (1, angle(-14))]),
        "ForearmR": keys_at(1.0, [(0, angle(-14)), (0.35, angle(-5)), (0.85, angle(-25)), (1, angle(-14))]),
        "LegL": keys_at(1.0, [(0, angle(-3, 0, -2)), (0.12, angle(-30, 0, -8)), (0.7, angle(-20, 0, -8)),
                              (1, angle(-3, 0, -2))]),
        "LegR": keys_at(1.0, [(0, angle(0, 0, 2)), (0.12, angle(-30, 0, 8)), (0.7, angle(-20, 0, 8)),
                              (1, angle(0, 0, 2))]),
        "ShinL": keys_at(1.0, [(0, angle(5)), (0.12, angle(55)), (0.7, angle(35)), (1, angle(5))]),
        "ShinR": keys_at(1.0, [(0, angle(3)), (0.12, angle(55)), (0.7, angle(35)), (1, angle(3))]),
        "FootL": keys_at(1.0, [(0, angle(-2)), (0.12, angle(-25)), (0.7, angle(-15)), (1, angle(-2))]),
        "FootR": keys_at(1.0, [(0, angle(-3)), (0.12, angle(-25)), (0.7, angle(-15)), (1, angle(-3))]),
        "Model.at": keys_at(1.0, [(0, (0, 0, 0)), (0.12, (0, -0.1, 0)), (0.7, (0, -0.06, 0)), (0.85, (0, 0.02, 0)),
                                  (1, (0, 0, 0))]),
    })
    # Into the car: hands together high, then a two-handed blow into a crouch.
    c["transform"] = Clip(1.0, False, {
        "Upper": keys_at(1.0, [(0, angle(0)), (0.35, angle(-12)), (0.6, angle(42)), (0.75, angle(46)),
                               (1, angle(45))]),
        "Head": keys_at(1.0, [(0, angle(0)), (0.35, angle(-20)), (0.6, angle(-25)), (1, angle(-25))]),
        "ArmL": keys_at(1.0, [(0, angle(0, 0, -6)), (0.35, angle(-172, 0, 14)), (0.6, angle(-45, 0, 10)),
                              (0.72, angle(-36, 0, 8)), (1, angle(-40, 0, 8))]),
        "ArmR": keys_at(1.0, [(0, angle(0, 0, 6)), (0.35, angle(-172, 0, -14)), (0.6, angle(-45, 0, -10)),
                              (0.72, angle(-36, 0, -8)), (1, angle(-40, 0, -8))]),
        "ForearmL": keys_at(1.0, [(0, angle(-14)), (0.35, angle(-40)), (0.6, angle(-8)), (1, angle(-10))]),
        "ForearmR": keys_at(1.0, [(0, angle(-14)), (0.35, angle(-40)), (0.6, angle(-8)), (1, angle(-10))]),
        "LegL": keys_at(1.0, [(0, angle(0)), (0.35, angle(4)), (0.65, angle(-45)), (1, angle(-42))]),
        "LegR": keys_at(1.0, [(0, angle(0)), (0.35, angle(4)), (0.65, angle(-45)), (1, angle(-42))]),
        "ShinL": keys_at(1.0, [(0, angle(5)), (0.35, angle(0)), (0.65, angle(80)), (1, angle(75))]),
        "ShinR": keys_at(1.0, [(0, angle(5)), (0.35, angle(0)), (0.65, angle(80)), (1, angle(75))]),
        "FootL": keys_at(1.0, [(0, angle(0)), (0.35, angle(20)), (0.65, angle(-35)), (1, angle(-33))]),
        "FootR": keys_at(1.0, [(0, angle(0)), (0.35, angle(20)), (0.65, angle(-35)), (1, angle(-33))]),
        "Model.at": keys_at(1.0, [(0, (0, 0, 0)), (0.35, (0, 0.05, 0)), (0.65, (0, -0.33, 0)), (0.75, (0, -0.36, 0)),
                                  (1, (0, -0.35, 0))]),
    })
    # Out of the car: up from a crouch with a two-handed grab.
    c["grab"] = Clip(0.8, False, {
        "Upper": keys_at(0.8, [(0, angle(35)), (0.45, angle(8)), (0.65, angle(-4)), (1, angle(1))]),
        "Head": keys_at(0.8, [(0, angle(-20)), (0.5, angle(-5)), (1, angle(0))]),
        "ArmL": keys_at(0.8, [(0, angle(-40)), (0.45, angle(-95, 0, -22)),
                              (0.65, angle(-80, 0, 6)), (1, angle(0, 0, -6))]),
        "ArmR": keys_at(0.8, [(0, angle(-40)), (0.45, angle(-95, 0, 22)),
                              (0.65, angle(-80, 0, -6)), (1, angle(0, 0, 6))]),
        "ForearmL": keys_at(0.8, [(0, angle(-10)), (0.45, angle(-5)), (0.65, angle(-70)), (1, angle(-14))]),
        "ForearmR": keys_at(0.8, [(0, angle(-10)), (0.45, angle(-5)), (0.65, angle(-70)), (1, angle(-14))]),
        "HandL": keys_at(0.8, [(0, angle(0)), (0.45, angle(20)), (0.65, angle(-60)), (1, angle(-15))]),
        "HandR": keys_at(0.8, [(0, angle(0)), (0.45, angle(20)), (0.65, angle(-60)), (1, angle(-15))]),
        "LegL": keys_at(0.8, [(0, angle(-40)), (0.7, angle(-2, 0, -2)), (1, angle(-3, 0, -2))]),
        "LegR": keys_at(0.8, [(0, angle(-40)), (0.7, angle(1, 0, 2)), (1, angle(0, 0, 2))]),
        "ShinL": keys_at(0.8, [(0, angle(75)), (0.7, angle(3)), (1, angle(5))]),
        "ShinR": keys_at(0.8, [(0, angle(75)), (0.7, angle(2)), (1, angle(3))]),
        "FootL": keys_at(0.8, [(0, angle(-33)), (0.7, angle(0)), (1, angle(-2))]),
        "FootR": keys_at(0.8, [(0, angle(-33)), (0.7, angle(0)), (1, angle(-3))]),
        "Model.at": keys_at(0.8, [(0, (0, -0.3, 0)), (0.7, (0, 0.01, 0)), (1, (0, 0, 0))]),
    })
    c["victory"] = Clip(1.6, True, {
        "Upper": keys_at(1.6, [(0, angle(-6)), (0.5, angle(-12)), (1, angle(-6))]),
        "Chest": keys_at(1.6, [(0, angle(-2)), (0.5, angle(-6)), (1, angle(-2))]),
        "Head": keys_at(1.6, [(0, angle(-10)), (0.5, angle(-22)), (1, angle(-10))]),
        "ArmL": keys_at(1.6, [(0, angle(-160, 0, -18)), (0.5, angle(-172, 0, -28)), (1, angle(-160, 0, -18))]),
        "ArmR": keys_at(1.6, [(0, angle(-160, 0, 18)), (0.5, angle(-172, 0, 28)), (1, angle(-160, 0, 18))]),
        "ForearmL": keys_at(1.6, [(0, angle(-40)), (0.5, angle(-8)), (1, angle(-40))]),
        "ForearmR": keys_at(1.6, [(0, angle(-40)), (0.5, angle(-8)), (1, angle(-40))]),
        "HandL": [(0, angle(-60))], "HandR": [(0, angle(-60))],
        "LegL": keys_at(1.6, [(0, angle(-14, 0, -6)), (0.5, angle(-2, 0, -6)), (1, angle(-14, 0, -6))]),
        "LegR": keys_at(1.6, [(0, angle(-14, 0, 6)), (0.5, angle(-2, 0, 6)), (1, angle(-14, 0, 6))]),
        "ShinL": keys_at(1.6, [(0, angle(30)), (0.5, angle(2)), (1, angle(30))]),
        "ShinR": keys_at(1.6, [(0, angle(30)), (0.5, angle(2)), (1, angle(30))]),
        "FootL": keys_at(1.6, [(0, angle(-16)), (0.5, angle(10)), (1, angle(-16))]),
        "FootR": keys_at(1.6, [(0, angle(-16)), (0.5, angle(10)), (1, angle(-16))]),
        "Model.at": keys_at(1.6, [(0, (0, -0.06, 0)), (0.5, (0, 0.1, 0)), (1, (0, -0.06, 0))]),
    })
    return c


# ---------------------------------------------------------------------------
# People: the enemies on foot and the prisoner


def person_clips(leg, patrol, chase, prisoner=False):
    c = {}
    c["idle"] = Clip(2.4, True, {
        "Upper": keys_at(2.4, [(0, angle(2)), (0.5, angle(4, 3)), (1, angle(2))]),
        "Chest": keys_at(2.4, [(0, angle(0)), (0.5, angle(-3)), (1, angle(0))]),
        "Head": keys_at(2.4, [(0, angle(0, 0)), (0.3, angle(3, 10)), (0.7, angle(0, -12)), (1, angle(0, 0))]),
        "ArmL": keys_at(2.4, [(0, angle(0, 0, -5)), (0.5, angle(-6, 0, -8)), (1, angle(0, 0, -5))]),
        "ArmR": keys_at(2.4, [(0, angle(0, 0, 5)), (0.5, angle(-6, 0, 8)), (1, angle(0, 0, 5))]),
        "ForearmL": [(0, angle(-20))], "ForearmR": [(0, angle(-20))],
        "LegL": [(0, angle(-4, 0, -3))], "LegR": [(0, angle(2, 0, 3))],
        "ShinL": [(0, angle(6))], "ShinR": [(0, angle(3))], "FootL": [(0, angle(-2))], "FootR": [(0, angle(-5))],
        "Model.at": keys_at(2.4, [(0, (0, 0, 0)), (0.5, (0, -0.01, 0)), (1, (0, 0, 0))]),
    })
    if prisoner:
        # Slumped in the cage, hands on the bars in front.
        c["idle"] = Clip(3.0, True, {
            "Upper": keys_at(3.0, [(0, angle(14)), (0.5, angle(17, 4)), (1, angle(14))]),
            "Head": keys_at(3.0, [(0, angle(22)), (0.4, angle(26, -10)), (0.8, angle(18, 12)), (1, angle(22))]),
            "ArmL": keys_at(3.0, [(0, angle(-70, 0, 10)), (0.5, angle(-76, 0, 12)), (1, angle(-70, 0, 10))]),
            "ArmR": keys_at(3.0, [(0, angle(-70, 0, -10)), (0.5, angle(-76, 0, -12)), (1, angle(-70, 0, -10))]),
            "ForearmL": [(0, angle(-50))], "ForearmR": [(0, angle(-50))],
            "HandL": [(0, angle(-30))], "HandR": [(0, angle(-30))],
            "LegL": [(0, angle(-6, 0, -3))], "LegR": [(0, angle(2, 0, 3))],
            "ShinL": [(0, angle(12))], "ShinR": [(0, angle(6))], "FootL": [(0, angle(-6))], "FootR": [(0, angle(-4))],
            "Model.at": keys_at(3.0, [(0, (0, -0.02, 0)), (0.5, (0, -0.035, 0)), (1, (0, -0.02, 0))]),
        })
        c["cheer"] = Clip(0.8, True, {
            "Upper": keys_at(0.8, [(0, angle(4)), (0.5, angle(-8)), (1, angle(4))]),
            "Head": keys_at(0.8, [(0, angle(0)), (0.5, angle(-20)), (1, angle(0))]),
            "ArmL": keys_at(0.8, [(0, angle(-150, 0, -30)), (0.5, angle(-172, 0, -20)), (1, angle(-150, 0, -30))]),
            "ArmR": keys_at(0.8, [(0, angle(-150, 0, 30)), (0.5, angle(-172, 0, 20)), (1, angle(-150, 0, 30))]),
            "ForearmL": keys_at(0.8, [(0, angle(-50)), (0.5, angle(-10)), (1, angle(-50))]),
            "ForearmR": keys_at(0.8, [(0, angle(-50)), (0.5, angle(-10)), (1, angle(-50))]),
            "LegL": keys_at(0.8, [(0, angle(-25)), (0.5, angle(-4)), (1, angle(-25))]),
            "LegR": keys_at(0.8, [(0, angle(-25)), (0.5, angle(-4)), (1, angle(-25))]),
            "ShinL": keys_at(0.8, [(0, angle(50)), (0.5, angle(8)), (1, angle(50))]),
            "ShinR": keys_at(0.8, [(0, angle(50)), (0.5, angle(8)), (1, angle(50))]),
            "FootL": keys_at(0.8, [(0, angle(-25)), (0.5, angle(25)), (1, angle(-25))]),
            "FootR": keys_at(0.8, [(0, angle(-25)), (0.5, angle(25)), (1, angle(-25))]),
            "Model.at": keys_at(0.8, [(0, (0, -0.12, 0)), (0.5, (0, 0.3, 0)), (1, (0, -0.12, 0))]),
        })
        return c
    c["walk"] = gait(leg, patrol, "walk", False)
    c["run"] = gait(leg, chase, "run", False)
    # A swing with both arms: drawn back high, down on the target, recovered.
    c["attack"] = Clip(0.6, False, {
        "Upper": keys_at(0.6, [(0, angle(2)), (0.33, angle(-14, 14)), (0.55, angle(22, -10)), (0.7, angle(24, -12)),
                               (1, angle(2))]),
        "Head": keys_at(0.6, [(0, angle(0)), (0.33, angle(-6)), (0.55, angle(-12)), (1, angle(0))]),
        "ArmR": keys_at(0.6, [(0, angle(0, 0, 5)), (0.33, angle(-165, 0, 12)), (0.55, angle(-55, 0, 0)),
                              (0.7, angle(-40, 0, -5)), (1, angle(0, 0, 5))]),
        "ArmL": keys_at(0.6, [(0, angle(0, 0, -5)), (0.33, angle(-140, 0, -12)), (0.55, angle(-55, 0, 0)),
                              (0.7, angle(-40, 0, 5)), (1, angle(0, 0, -5))]),
        "ForearmR": keys_at(0.6, [(0, angle(-20)), (0.33, angle(-70)), (0.55, angle(-5)), (1, angle(-20))]),
        "ForearmL": keys_at(0.6, [(0, angle(-20)), (0.33, angle(-70)), (0.55, angle(-5)), (1, angle(-20))]),
        "LegL": keys_at(0.6, [(0, angle(-4)), (0.33, angle(-8)), (0.55, angle(-30)), (1, angle(-4))]),
        "LegR": keys_at(0.6, [(0, angle(2)), (0.33, angle(6)), (0.55, angle(15)), (1, angle(2))]),
        "ShinL": keys_at(0.6, [(0, angle(6)), (0.55, angle(35)), (1, angle(6))]),
        "ShinR": keys_at(0.6, [(0, angle(3)), (0.55, angle(12)), (1, angle(3))]),
        "FootL": keys_at(0.6, [(0, angle(-2)), (0.55, angle(-6)), (1, angle(-2))]),
        "FootR": keys_at(0.6, [(0, angle(-5)), (0.55, angle(-25)), (1, angle(-5))]),
        "Model.at": keys_at(0.6, [(0, (0, 0, 0)), (0.33, (0, 0.02, -0.04)), (0.55, (0, -0.08, 0.08)),
                                  (1, (0, 0, 0))]),
    })
    # A stagger: the head and trunk knocked back, the arms thrown out, a step
    # back to catch the weight. The figure as a whole stays put: rocking it
    # back, or a slam's throw, is for the code that reacts to blows.
    c["hit"] = Clip(0.5, False, {
        "Upper": keys_at(0.5, [(0, angle(0)), (0.16, angle(-22, 10)), (0.5, angle(8, -4)), (1, angle(2))]),
        "Head": keys_at(0.5, [(0, angle(0)), (0.14, angle(-30, -15)), (0.5, angle(12, 5)), (1, angle(0))]),
        "ArmL": keys_at(0.5, [(0, angle(0, 0, -5)), (0.2, angle(-50, 0, -45)), (1, angle(0, 0, -5))]),
        "ArmR": keys_at(0.5, [(0, angle(0, 0, 5)), (0.2, angle(-40, 0, 50)), (1, angle(0, 0, 5))]),
        "ForearmL": keys_at(0.5, [(0, angle(-20)), (0.2, angle(-60)), (1, angle(-20))]),
        "ForearmR": keys_at(0.5, [(0, angle(-20)), (0.2, angle(-50)), (1, angle(-20))]),
        "LegL": keys_at(0.5, [(0, angle(-4)), (0.3, angle(-25)), (1, angle(-4))]),
        "LegR": keys_at(0.5, [(0, angle(2)), (0.3, angle(22)), (1, angle(2))]),
        "ShinL": keys_at(0.5, [(0, angle(6)), (0.3, angle(30)), (1, angle(6))]),
        "ShinR": keys_at(0.5, [(0, angle(3)), (0.3, angle(15)), (1, angle(3))]),
        "FootL": keys_at(0.5, [(0, angle(-2)), (0.3, angle(-10)), (1, angle(-2))]),
        "FootR": keys_at(0.5, [(0, angle(-5)), (0.3, angle(-20)), (1, angle(-5))]),
    })
    c["death"] = Clip(1.0, False, {
        "Model": keys_at(1.0, [(0, angle(0)), (0.2, angle(-18)), (0.75, angle(-94)), (0.87, angle(-86)),
                               (1, angle(-90))]),
        "Model.at": keys_at(1.0, [(0, (0, 0, 0)), (0.2, (0, -0.05, -0.2)), (0.75, (0, -0.8, -0.5)),
                                  (0.87, (0, -0.72, -0.5)), (1, (0, -0.76, -0.5))]),
        "Upper": keys_at(1.0, [(0, angle(0)), (0.2, angle(-25)), (0.6, angle(15)), (1, angle(0))]),
        "Head": keys_at(1.0, [(0, angle(0)), (0.2, angle(-30)), (0.6, angle(25)), (1, angle(-5, 30))]),
        "ArmL": keys_at(1.0, [(0, angle(0)), (0.2, angle(-60, 0, -40)), (0.8, angle(-40, 0, -70)),
                              (1, angle(-30, 0, -80))]),
        "ArmR": keys_at(1.0, [(0, angle(0)), (0.2, angle(-50, 0, 45)),
                              (0.8, angle(-40, 0, 60)), (1, angle(-30, 0, 75))]),
        "ForearmL": keys_at(1.0, [(0, angle(-20)), (0.5, angle(-60)), (1, angle(-15))]),
        "ForearmR": keys_at(1.0, [(0, angle(-20)), (0.5, angle(-50)), (1, angle(-10))]),
        "LegL": keys_at(1.0, [(0, angle(0)), (0.4, angle(-30)), (1, angle(-12, 0, -10))]),
        "LegR": keys_at(1.0, [(0, angle(0)), (0.4, angle(-10)), (1, angle(-30, 0, 10))]),
        "ShinL": keys_at(1.0, [(0, angle(6)), (0.4, angle(60)), (1, angle(15))]),
        "ShinR": keys_at(1.0, [(0, angle(3)), (0.4, angle(40)), (1, angle(50))]),
        "FootL": [(0, angle(10))], "FootR": [(0, angle(10))],
    })
    return c
