"""The enemy kinds (melee, runners, brutes, gunners, police, guards, police cars, drones) and
their prefabs.
"""

from effects import particles
from scene_nodes import Node, Ref, mesh, rgba
import skeleton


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


# The prisoner: a civilian in the city's muted colours (tools/art/enemies.py models it).
PRISONER = _kind("prisoner", "Prisoner", body=(0.5, 0.47, 0.42), legs=(0.26, 0.28, 0.32), skin=(0.78, 0.6, 0.47))


def person(root, k):
    """A figure on the shared skeleton, drawn by its skinned model: the
    joints' objects below root/Model, which the model's clips move."""
    model = root.child("Model", scale=[k.scale] * 3)
    skeleton.pivots(model, skeleton.PERSON)
    root.comp("MeshRenderer", model="enemies/" + k.key)
    return model


def guard_antenna(model):
    """The guard's turning antenna: a part of its own, over the model's head."""
    dish = model.child("Antenna", position=[0, 7.2, 0])
    dish.comp("RotatingPart", speed=240, axis=[0, 1, 0])
    mesh(dish, "Mast", "cylinder", (0, 0.3, 0), (0.15, 0.6, 0.15), (0.3, 0.3, 0.3))
    mesh(dish, "Dish", "box", (0.45, 0.65, 0), (0.9, 0.15, 0.5), material="glow_red", shadows=False)


CRUISER_WHEELS = (("WheelFL", -2.2, 3.1), ("WheelFR", 2.2, 3.1), ("WheelRL", -2.2, -3.1), ("WheelRR", 2.2, -3.1))


def cruiser_look(model, path):
    """A police car, as long as a giant's shin is high, its light bar's red
    and blue glowing (tools/art/vehicles.py); its wheels roll as its path
    moves it, each model inside facing its rim outwards (under the body's
    shadow, casting none)."""
    model.comp("MeshRenderer", model="vehicles/cruiser")
    model.comp("RollingWheels", radius=0.9, wheels=[Ref(path + "/" + w) for w, _, _ in CRUISER_WHEELS])
    for name, x, z in CRUISER_WHEELS:
        wheel = model.child(name, position=[x, 0.9, z])
        wheel.child("Model", rotation=[0, 180, 0] if x > 0 else None).comp(
            "MeshRenderer", model="vehicles/cruiser_wheel", castShadows=False)


def drone_look(model):
    """The drone's body and arms, and its four rotors, each an object of its
    own that turns (tools/art/vehicles.py)."""
    model.comp("MeshRenderer", model="vehicles/drone")
    for i, (x, z) in enumerate(((-2.6, -2.6), (2.6, -2.6), (-2.6, 2.6), (2.6, 2.6))):
        rotor = model.child("Rotor%d" % i, position=[x, 0.5, z])
        rotor.comp("RotatingPart", speed=900 if i % 2 else -900, axis=[0, 1, 0])
        rotor.comp("MeshRenderer", model="vehicles/drone_rotor", castShadows=False)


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
                  deathEffect=Ref(k.name + "/DefeatBurst"))
    if k.alternate:
        fields["alternateTargetTag"] = k.alternate
    root.comp("EnemyCharacter", **fields)
    root.comp("destroy_enemy")
    # The scene gives each enemy its route; without one it stands.
    root.comp("Patrolligpoints", sequenced=True, speed=6 if car else 3, StoppingDistance=3)
    root.comp("MinimapMarker", target=Ref(k.name), color=rgba(k.marker))
    if not car and not flying:
        root.comp("Animator", controller="enemy_" + k.key)
    if flying:
        body = root.child("Body", position=[0, DRONE_HOVER, 0])
        drone_look(body.child("Model"))
        zone = body.child("HitZone", layer=ENEMY_LAYER)
        zone.comp("BoxCollider", isTrigger=True, size=[10, 10, 10], center=[0, 0, 0])
        zone.comp("dec_health")
        gun(body.child("Gun"), k.name + "/Body/Gun", k)
        root.comp("DroneFlight", body=Ref(k.name + "/Body"), hoverHeight=DRONE_HOVER, meetHeight=6, meetDistance=10,
                  lowestHeight=4,
                  climbRate=9, fallRate=18)
    else:
        if car:
            cruiser_look(root.child("Model", scale=[s, s, s]), k.name + "/Model")
        else:
            model = person(root, k)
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
    # At each blow: a white flash of the whole body, a spray of sparks where it landed and a stagger; a
    # slam throws people (the heavier the less), never cars or drones.
    middle = DRONE_HOVER if flying else (2.5 if car else 4 * s)
    root.comp("HitReaction", body=Ref(k.name + ("/Body/Model" if flying else "/Model")),
              sparks=Ref(k.name + "/HitSparks"), middle=middle, reach=(3.0 if car or flying else 1.4 * s),
              throwShare=0 if car or flying else round(min(1.3, 1 / s ** 2), 2))
    sparks = root.child("HitSparks", position=[0, middle, 0], active=False)
    particles(sparks, (1.0, 0.95, 0.75, 1), (1.0, 0.45, 0.1, 0), rate=0, burst=16, speed=14, radius=0.3,
              spread=4, gravity=18, drag=1.5, lifetime=0.4, startSize=0.9, endSize=0.4, facing="stretched",
              stretch=0.04, additive=True, texture="@spark", maxParticles=16)
    particles(sparks.child("Flash"), None, rate=0, burst=1, radius=0, spread=0, lifetime=0.15, lifetimeSpread=0,
              startSize=4 * s, endSize=7 * s, additive=True, texture="@soft",
              colorOverLife=[[1.0, 0.95, 0.8, 0.9], [1.0, 0.6, 0.2, 0]], maxParticles=1)
    burst = root.child("DefeatBurst", position=[0, middle * 0.7, 0], active=False)
    particles(burst, (0.85, 0.82, 0.78, 0.75), rate=0, burst=22, radius=1.5 * s, velocity=[0, 3, 0], spread=5,
              drag=1.5, lifetime=1.6, startSize=3 * s, endSize=7 * s, maxParticles=22)
    particles(burst.child("Flash"), (1.0, 0.8, 0.4, 1), (1.0, 0.4, 0.1, 0), rate=0, burst=16, radius=0.5 * s,
              velocity=[0, 5, 0], spread=10, gravity=12, lifetime=0.7, startSize=2.2, endSize=0.5, additive=True,
              texture="@spark", maxParticles=16)
    return root
