"""The four giant heroes: their prefabs, their cars, their tornadoes and the effects of their
powers.
"""

import math

from animations import MODEL_Y
from effects import particles
from scene_nodes import Node, Ref, mesh
import skeleton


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
    root.comp("Animator", controller="giant_" + g.key)

    model = root.child("Model", position=[0, MODEL_Y, 0])
    # An object per joint of the skinned model (tools/skeleton.py, the same
    # numbers tools/art/giants.py builds it from). The hit spheres hang from
    # the knees and elbows, so kicks and punches land where the feet and
    # fists are.
    joint = skeleton.pivots(model, skeleton.giant_proportions(g), MODEL_Y)
    for side in "LR":
        foot = joint["Shin" + side].child("Foot", tag="E_Plane", position=[0, -g.hip * 0.5 + 1.0, 0.8])
        foot.comp("SphereCollider", isTrigger=True, radius=g.foot_r)
        fist = joint["Forearm" + side].child("Fist", tag="E_Plane", position=[0, -g.arm * 0.5, 0])
        fist.comp("SphereCollider", isTrigger=True, radius=g.fist_r)
    root.comp("MeshRenderer", model="giants/" + g.key)

    # Points the powers and the transformation use, found by their tags.
    root.child("SlamPoint", tag="particle_Obj_1", position=[0, 0.2, 7])
    aim = root.child("Aim", tag="paticle_location", position=[0, AIM_HEIGHT, 0])
    aim.child("Muzzle", tag="particle_Obj_2", position=list(PROJECTILE_OFFSET))
    root.child("TornadoPoint", tag="tornado_location", position=[0, 0, 14])
    root.child("CarPoint", tag="car_position", position=[0, 0.5, 0])
    return root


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
