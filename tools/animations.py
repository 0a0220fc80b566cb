"""Animator controllers of the giants, the enemies and the prisoner, and the effects' clips."""


MODEL_Y = 7  # the giants' body pivot above the feet: tilts turn about it
# The characters' clips are inside their models (tools/art/clips.py, made by
# `make art`): "giants/basalt#run" is the run of content/models/giants/basalt.glb.
# Each character has its own controller, as each model has its own clips.
STATE_BLEND = 0.2
ONE_SHOT_BLEND = 0.15


def model_state(name, model, clip, loop=False):
    state = {"name": name, "clip": "%s#%s" % (model, clip)}
    if loop:
        state["loop"] = True
    return state


def on(parameter, **test):
    return [dict(parameter=parameter, **test)]


def giant_controller(key):
    model = "giants/" + key
    # No walk state: flight is refused while the animator blends, and a stick
    # held about the walk's edge would blend back and forth between the two.
    loops = [("Idle", "idle"), ("Locomotion", "run"), ("Sprint", "sprint"), ("Fly", "fly"), ("Fall", "fall"),
             ("Victory11", "victory")]
    once = [("Jump", "jump"), ("Land", "land"), ("Hit", "hit"), ("Attack1", "attack1"), ("Attack2", "attack2"),
            ("Attack3", "attack3"), ("StrongAttack", "strong"), ("Roll", "roll"), ("Death", "death"),
            ("SpecialAttackPower", "slam"), ("KB_Projectile_3", "throw"), ("Attack25", "summon"),
            ("Giant2HandSlamSwing", "transform"), ("Giant2HandGrab", "grab")]
    states = [model_state(n, model, c, loop=True) for n, c in loops] + [model_state(n, model, c) for n, c in once]
    moving, still = on("InputMagnitude", greater=0.1), on("InputMagnitude", less=0.1)

    def go(a, b, conditions, blend=STATE_BLEND, **more):
        return dict({"from": a, "to": b, "blend": blend, "conditions": conditions}, **more)

    airborne, grounded = on("IsGrounded", equals=False), on("IsGrounded", equals=True)
    transitions = [
        go("any", "Fly", on("IsFlying", equals=True), 0.25),
        # A flight ended in the air falls in one blend, as long as it ever took.
        go("Fly", "Fall", on("IsFlying", equals=False) + airborne, 0.25),
        go("Fly", "Idle", on("IsFlying", equals=False), 0.25),
        # Off a ledge: falling until the ground takes the weight.
        go("Idle", "Fall", airborne, 0.15),
        go("Locomotion", "Fall", airborne, 0.15),
        go("Sprint", "Fall", airborne, 0.15),
        go("Fall", "Land", grounded, 0.1),
        go("Idle", "Locomotion", moving),
        go("Locomotion", "Idle", still),
        go("Locomotion", "Sprint", on("IsSprinting", equals=True)),
        go("Sprint", "Idle", still),
        go("Sprint", "Locomotion", on("IsSprinting", equals=False)),
        # Down from a jump: the knees take the weight, then it settles.
        go("Jump", "Land", grounded, 0.1, hasExitTime=True, exitTime=1.0),
        go("Land", "Locomotion", moving),
        # A stagger taken on the run runs on, without a stop in the idle.
        go("Hit", "Locomotion", moving, ONE_SHOT_BLEND, hasExitTime=True, exitTime=1.0),
    ]
    for state, _ in once:
        if state not in ("Jump", "Death"):
            transitions.append({"from": state, "to": "Idle", "blend": ONE_SHOT_BLEND, "hasExitTime": True,
                                "exitTime": 1.0})
    parameters = [{"name": n, "type": "float", "default": 0} for n in
                  ("InputMagnitude", "InputHorizontal", "InputVertical")]
    parameters += [{"name": "IsGrounded", "type": "bool", "default": True}]
    parameters += [{"name": n, "type": "bool", "default": False} for n in
                   ("IsCrouching", "IsStrafing", "IsSprinting", "IsFlying")]
    return {"parameters": parameters, "states": states, "default": "Idle", "transitions": transitions}


def enemy_controller(key):
    model = "enemies/" + key
    walking, running = 0.05, 0.6
    moving = lambda a, b, test: {"from": a, "to": b, "blend": STATE_BLEND,  # noqa: E731
                                 "conditions": [dict(parameter="InputMagnitude", **test)]}
    transitions = [
        moving("Idle", "Run", {"greater": running}), moving("Idle", "Walk", {"greater": walking}),
        moving("Walk", "Idle", {"less": walking}), moving("Walk", "Run", {"greater": running}),
        moving("Run", "Idle", {"less": walking}), moving("Run", "Walk", {"less": running}),
        {"from": "Attack", "to": "Idle", "blend": 0.1, "hasExitTime": True, "exitTime": 1.0},
        {"from": "Hit", "to": "Idle", "blend": ONE_SHOT_BLEND, "hasExitTime": True, "exitTime": 1.0},
    ]
    return {
        "parameters": [{"name": "InputMagnitude", "type": "float", "default": 0},
                       {"name": "IsGrounded", "type": "bool", "default": True}],
        "states": [model_state("Idle", model, "idle", loop=True), model_state("Walk", model, "walk", loop=True),
                   model_state("Run", model, "run", loop=True), model_state("Attack", model, "attack"),
                   model_state("Hit", model, "hit"), model_state("Death", model, "death")],
        "default": "Idle",
        "transitions": transitions,
    }


def prisoner_controller():
    model = "enemies/prisoner"
    return {"states": [model_state("Idle", model, "idle", loop=True),
                       model_state("Victory11", model, "cheer", loop=True)],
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
    "fx_victory": {"length": 1.6, "loop": True, "tracks": [
        {"path": "", "scale": [[0, [0.6, 0.6, 0.6]], [0.8, [1.25, 1.25, 1.25]], [1.6, [0.6, 0.6, 0.6]]],
         "rotation": [[0, [0, 0, 0]], [0.8, [0, 0, 180]], [1.6, [0, 0, 360]]]}]},
    "fx_pickup_bob": {"length": 2.0, "loop": True, "tracks": [
        {"path": "Item", "position": [[0, [0, 5, 0]], [1.0, [0, 6.5, 0]], [2.0, [0, 5, 0]]]}]},
}


def write_animations(out, giants, enemy_kinds):
    for name, clip in FX_CLIPS.items():
        out.put("animations/%s.json" % name, clip)
    for key in giants:
        out.put("animations/giant_%s.json" % key, giant_controller(key))
    for key in enemy_kinds:
        out.put("animations/enemy_%s.json" % key, enemy_controller(key))
    out.put("animations/prisoner_controller.json", prisoner_controller())
