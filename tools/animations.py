"""Animation clips and controllers: the giants, the enemies and the power effects."""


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
