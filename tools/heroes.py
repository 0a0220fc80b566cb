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

# A giant's car: its model (tools/art/vehicles.py) drawn at this scale, with
# wheels and body to match: Basalt's heavy truck, Zephyra's low racer,
# Verdant's rounded jeep, Voltaic's muscle car.
CAR_SCALE = 1.8
WHEELS = (("WheelFL", -2.55, 3.6), ("WheelFR", 2.55, 3.6), ("WheelRL", -2.55, -3.6), ("WheelRR", 2.55, -3.6))
WHEEL_FIELDS = ("wheelFrontLeft", "wheelFrontRight", "wheelRearLeft", "wheelRearRight")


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
    root.child("Body", scale=[k, k, k]).comp("MeshRenderer", model="vehicles/%s_car" % g.key)
    # Exhaust flames behind the car while it boosts, left in the air as it pulls away.
    flame = root.child("BoostFlame", position=[0, 1.9 * k, -5.8 * k], active=False)
    particles(flame, (0.55, 0.8, 1.0, 1), (1.0, 0.45, 0.1, 0), rate=70, radius=0.8, velocity=[0, 1.5, -14],
              spread=2.5, drag=3, lifetime=0.45, startSize=2.6, endSize=0.8, additive=True, texture="@spark",
              maxParticles=40)
    # The bumper hits enemies it drives into, as a giant's fist does.
    ram = root.child("Ram", tag="E_Plane", position=[0, 2.3 * k, 5.6 * k])
    ram.comp("BoxCollider", isTrigger=True, size=[5.4 * k, 3 * k, 2.4 * k])
    # The kit turns each wheel object (spin, steer) and moves it with the
    # suspension; its model inside faces the rim outwards on either side. The
    # body's shadow covers the wheels': they cast none of their own.
    for wheel, x, z in WHEELS:
        w = root.child(wheel, position=[x * k, 1.2 * k, z * k], scale=[k, k, k])
        model = w.child("Model", rotation=[0, 180, 0] if x > 0 else None)
        model.comp("MeshRenderer", model="vehicles/%s_wheel" % g.key, castShadows=False)
    return root


# Tornadoes and power effects

# Per tornado style: its bands' two colours and shape, its dust, and the small things it picks up.
TORNADO_LOOKS = {
    "rock": dict(bands=((0.45, 0.38, 0.3), (0.6, 0.5, 0.38)), shape="cylinder", dust=(0.58, 0.5, 0.4, 0.8),
                 bits=(0.34, 0.29, 0.25)),
    "wind": dict(bands=((0.85, 0.93, 1.0), (0.6, 0.8, 1.0)), shape="cone", dust=(0.9, 0.95, 1.0, 0.7),
                 bits=(0.82, 0.86, 0.9)),
    "leaf": dict(bands=((0.3, 0.6, 0.25), (0.5, 0.75, 0.3)), shape="cone", dust=(0.45, 0.7, 0.3, 0.75),
                 bits=(0.35, 0.68, 0.2)),
    "storm": dict(bands=((0.4, 0.22, 0.7), (0.62, 0.4, 0.95)), shape="cylinder", dust=(0.6, 0.45, 0.95, 0.75),
                  bits=(0.3, 0.25, 0.35)),
}


def tornado_prefab(g):
    """A tall funnel: thin turning bands widening upwards inside a swirling wall of dust, a skirt of dust
    where it touches the ground, and small things drawn in from around it, lifted and spun."""
    root = Node(g.name + "Tornado", tag="E_Plane")
    root.comp("Rigidbody", mass=0.05, drag=2, angularDrag=0, useGravity=False)
    root.comp("CapsuleCollider", isTrigger=True, radius=7, height=32, center=[0, 16, 0])
    root.comp("move_tornado")
    root.comp("AudioSource", clip="tornado", playOnAwake=True, volume=0.8)
    style = g.tornado
    look = TORNADO_LOOKS[style]
    funnel = root.child("Funnel")
    funnel.comp("RotatingPart", speed={"rock": 260, "wind": 420, "leaf": 320, "storm": 520}[style], axis=[0, 1, 0])
    segments = 9
    for i in range(segments):
        t = i / (segments - 1)
        y = 1.5 + i * 3.4
        w = 2.5 + 14 * t ** 1.5
        # Thin bands, each a little off the axis: the funnel's body is its dust.
        size = (w, 0.7 + 0.5 * t, w) if look["shape"] == "cylinder" else (w * 0.9, 1.2 + 0.8 * t, w * 0.9)
        mesh(funnel, "Ring%d" % i, look["shape"], (0.5 * math.sin(i * 1.3), y, 0.5 * math.cos(i * 1.3)), size,
             look["bands"][i % 2], rot=(180, i * 25, 0), shadows=i % 3 == 0)
    if style == "storm":
        mesh(funnel, "Eye", "sphere", (0, 30, 0), (5, 3, 5), material="glow_purple", shadows=False)
    dust = look["dust"]
    # The wall: dust rising from a ring round the foot, spreading as it climbs and turning fast.
    particles(root.child("Dust", position=[0, 1, 0]), dust, rate=20, shape="ring", radius=3.5, speed=2.6,
              velocity=[0, 10, 0], spread=1.5, swirl=280, lifetime=2.7, startSize=6, endSize=13, sizeSpread=0.25,
              texture="@smoke", maxParticles=54)
    particles(root.child("Skirt", position=[0, 0.8, 0]), list(dust[:3]) + [dust[3] * 0.8], rate=10, shape="ring",
              radius=5, speed=7, velocity=[0, 1, 0], spread=1, drag=1, swirl=200, lifetime=1.3, startSize=5,
              endSize=10, texture="@smoke", maxParticles=14)
    # Small things from all round: drawn in along the ground, then up and round the funnel.
    particles(root.child("PickedUp", position=[0, 0.5, 0]), None, rate=14, shape="ring", radius=15, speed=-7,
              velocity=[0, 8, 0], spread=1.5, drag=0.2, swirl=330, lifetime=2.6, startSize=1.3, endSize=1.0,
              sizeSpread=0.5, texture="@chunk",
              colorOverLife=[list(look["bits"]) + [0], list(look["bits"]) + [1], list(look["bits"]) + [1],
                             list(look["bits"]) + [0]], maxParticles=36)
    if style == "storm":
        particles(root.child("Sparks", position=[0, 8, 0]), (0.8, 0.7, 1.0, 1), rate=14, radius=8,
                  velocity=[0, 3, 0], spread=2, swirl=400, lifetime=0.6, startSize=2.2, endSize=0.6, additive=True,
                  texture="@spark", maxParticles=20)
    return root


# The slam's colour: molten orange on the ground, white-hot at the strike.
SLAM_HOT = (1.0, 0.82, 0.45)
SLAM_ORANGE = (1.0, 0.5, 0.12)
SLAM_DUST = (0.74, 0.68, 0.6)
SLAM_ROCK = (0.36, 0.31, 0.27)


def slam_prefab():
    """The strike on the ground: a shock ring racing out along it, a flash, dust rolling out, chunks of
    pavement thrown up that fall back and sparks."""
    root = Node("GroundSlam")
    # The power turns its copies 90 degrees about x; this holder turns them back flat.
    ground = root.child("Ground", rotation=[-90, 0, 0])
    particles(ground.child("ShockRing", position=[0, 0.3, 0]), None, rate=0, burst=1, radius=0, spread=0,
              lifetime=0.55, lifetimeSpread=0, facing="ground", texture="@ring", additive=True,
              sizeOverLife=[6, 30, 44, 52], colorOverLife=[list(SLAM_HOT) + [1], list(SLAM_ORANGE) + [0.9],
                                                           list(SLAM_ORANGE) + [0]], maxParticles=1)
    particles(ground.child("Flash", position=[0, 5, 0]), None, rate=0, burst=1, radius=0, spread=0,
              lifetime=0.3, lifetimeSpread=0, startSize=16, endSize=28, texture="@soft", additive=True,
              colorOverLife=[list(SLAM_HOT) + [1], list(SLAM_ORANGE) + [0]], maxParticles=1)
    particles(ground.child("Dust", position=[0, 1.5, 0]), list(SLAM_DUST) + [0.85], rate=0, burst=20, shape="ring",
              radius=3, speed=26, velocity=[0, 2, 0], spread=3, drag=2.6, lifetime=1.4, startSize=6, endSize=15,
              sizeSpread=0.3, texture="@smoke", maxParticles=20)
    particles(ground.child("Debris", position=[0, 0.5, 0]), None, rate=0, burst=18, shape="cone", radius=5,
              coneAngle=35, speed=28, spread=4, gravity=32, lifetime=1.7, startSize=2.8, endSize=2.4,
              sizeSpread=0.4, texture="@chunk",
              colorOverLife=[list(SLAM_ROCK) + [1], list(SLAM_ROCK) + [1], list(SLAM_ROCK) + [0]], maxParticles=18)
    particles(ground.child("Sparks", position=[0, 0.5, 0]), list(SLAM_HOT) + [1], list(SLAM_ORANGE) + [0], rate=0,
              burst=22, shape="cone", radius=2, coneAngle=55, speed=30, spread=3, gravity=30, lifetime=0.6,
              startSize=1.2, endSize=0.6, facing="stretched", stretch=0.05, additive=True, texture="@spark",
              maxParticles=22)
    return root


def crack_prefab():
    root = Node("GroundCrack", tag="E_Plane")
    # Turned 90 degrees about x by the power: local z points down, so this box
    # lies flat, 36 across and 8 high.
    root.comp("BoxCollider", isTrigger=True, size=[36, 36, 8], center=[0, 0, -3])
    # What it catches flies away from the strike.
    root.comp("HitImpact", throwDistance=9, throwHeight=6)
    cracks = root.child("Cracks", rotation=[-90, 0, 0])
    # Jagged cracks: each two thin segments with a kink, glowing in the slam's colour.
    for i in range(9):
        a = math.radians(i * 40 + (i * 17) % 13)
        length = 8 + (i * 5) % 9
        kink = math.radians(18 if i % 2 else -18)
        x, z = 1.5 * math.sin(a), 1.5 * math.cos(a)
        for k, heading in enumerate((a, a + kink)):
            half = length / 4
            cx, cz = x + half * math.sin(heading), z + half * math.cos(heading)
            turn = (0, math.degrees(heading), 0)
            mesh(cracks, "Crack%d_%d" % (i, k), "box", (cx, 0.03, cz), (0.7 - 0.25 * k, 0.08, 2 * half + 0.4),
                 (0.07, 0.05, 0.04), rot=turn, shadows=False)
            mesh(cracks, "Ember%d_%d" % (i, k), "box", (cx, 0.06, cz), (0.16 - 0.06 * k, 0.06, 2 * half - 0.6),
                 material="glow_orange", rot=turn, shadows=False)
            x, z = cx + half * math.sin(heading), cz + half * math.cos(heading)
    return root


# The bolt's colour: electric cyan around a white-hot core.
BOLT_CORE = (0.85, 1.0, 1.0)
BOLT_CYAN = (0.3, 0.85, 1.0)
BOLT_BLUE = (0.15, 0.35, 1.0)


def projectile_prefab():
    """A bright core in a glow, drawing a tapering trail of light; where it strikes, a burst."""
    root = Node("EnergyBolt", tag="E_Plane")
    root.comp("Rigidbody", mass=0.5, drag=1, angularDrag=0, useGravity=False)
    root.comp("SphereCollider", isTrigger=True, radius=2.6)
    root.comp("move_ball")
    root.comp("HitImpact", burst=Ref("EnergyBolt/Impact"))
    mesh(root, "Core", "sphere", (0, 0, 0), (1.8, 1.8, 1.8), material="glow_cyan", shadows=False)
    # The glow around the core moves with it; the trail stays where it was left.
    particles(root.child("Glow"), list(BOLT_CORE) + [0.9], list(BOLT_CYAN) + [0], rate=40, radius=0.2, velocity=[0, 0, 0],
              spread=0.5, lifetime=0.18, startSize=6.5, endSize=4, worldSpace=False, additive=True, texture="@soft",
              maxParticles=10)
    particles(root.child("Trail"), None, rate=20, ratePerMetre=2.5, radius=0.5, velocity=[0, 0, 0], spread=0.4,
              lifetime=0.55, lifetimeSpread=0.1, sizeOverLife=[3.6, 2.2, 0.3], additive=True, texture="@soft",
              colorOverLife=[list(BOLT_CORE) + [0.9], list(BOLT_CYAN) + [0.6], list(BOLT_BLUE) + [0]],
              maxParticles=60)
    particles(root.child("Sparks"), list(BOLT_CORE) + [1], list(BOLT_CYAN) + [0], rate=30, radius=1.0,
              velocity=[0, 0, 0], spread=6, drag=2, lifetime=0.3, startSize=0.6, endSize=0.3, facing="stretched",
              stretch=0.06, additive=True, texture="@spark", maxParticles=14)
    # Switched on where the bolt hits an enemy (HitImpact), left in the air as the bolt flies on.
    impact = root.child("Impact", active=False)
    particles(impact, list(BOLT_CORE) + [1], list(BOLT_CYAN) + [0], rate=0, burst=20, speed=20, radius=0.5,
              spread=4, drag=3, lifetime=0.4, startSize=1.0, endSize=0.5, facing="stretched", stretch=0.05,
              additive=True, texture="@spark", maxParticles=20)
    particles(impact.child("Flash"), None, rate=0, burst=1, radius=0, spread=0, lifetime=0.22, lifetimeSpread=0,
              startSize=6, endSize=14, additive=True, texture="@soft",
              colorOverLife=[list(BOLT_CORE) + [1], list(BOLT_CYAN) + [0]], maxParticles=1)
    return root
