"""The mission's head-up display, the car controls and the mission's menus."""

from materials import GLOWS
from scene_nodes import Node, Ref, rgba
from ui_nodes import binding, button, label, panel, rect, screen_button, stretch


# Where the power-ready notices show, from the bottom-right corner as their
# buttons are: centred on a 16:9 screen, above the hero and low enough to
# stay clear of the timer on the shortest screen (966 units tall at 20:9).
POWER_NOTICE_AT = (-960, 660)


def unlocked_banner(button_node, text):
    """Says what a power button gives for a few seconds each time it comes on (not when the controls come back)."""
    # Placed from the bottom-right corner, as its button is, so it keeps its place on every screen shape.
    at = button_node.components[0][1]["anchoredPosition"]
    banner = rect(button_node, "Unlocked", (0.5, 0.5), (POWER_NOTICE_AT[0] - at[0], POWER_NOTICE_AT[1] - at[1]),
                  (520, 80))
    banner.comp("Image", color=[0.05, 0.06, 0.1, 0.85], filled=True, fillMethod="horizontal", fillAmount=1,
                raycastTarget=False)
    banner.comp("Text", text=text, fontSize=30, color=[1, 0.92, 0.55, 1])
    banner.comp("Animation", clip="power_unlocked", playAutomatically=False)
    banner.comp("PowerGainedBanner")
    return banner


def build_objective_arrows(hud, objectives, cameras):
    """One edge-of-screen label per place a mission sends the player to, off until needed."""
    arrows = hud.child("ObjectiveArrows")
    labels = []
    for i, (node, name) in enumerate(objectives):
        arrow = rect(arrows, "Arrow%d" % i, size=(420, 64), active=False)
        arrow.comp("Image", color=[0.05, 0.06, 0.1, 0.75])
        arrow.comp("Text", text=name, fontSize=36, color=[1, 0.85, 0.2, 1])
        labels.append(arrow)
    hud.comp("ObjectiveArrows", targets=[Ref(n) for n, _ in objectives], names=[name for _, name in objectives],
             arrows=[Ref(a) for a in labels], cameras=[Ref(c) for c in cameras])


def build_hud(ctrl, heroes):
    """The mission's canvas: timer, coins, health, portraits, minimap and the hero's controls."""
    hud = Node("Canvas")
    hud.comp("Canvas", sortingOrder=0)
    refs = {}
    portraits = hud.child("Portraits")
    for i, g in enumerate(heroes):
        p = rect(portraits, "Portrait%d" % i, (0, 1), (100, -95), (150, 150), active=i == 0)
        p.comp("Image", color=rgba(g.accent))
        face = rect(p, "Face", (0.5, 0.5), (0, 12), (96, 96))
        face.comp("Image", color=rgba(g.body))
        for side, x in (("L", -22), ("R", 22)):
            eye = rect(face, "Eye" + side, (0.5, 0.5), (x, 10), (22, 12))
            eye.comp("Image", color=rgba(GLOWS[g.eyes][0]))
        label(p, "Name", g.name.upper(), 24, anchor=(0.5, 0), pos=(0, 20), box=(150, 36))
    refs["portraits"] = [c for c in portraits.children]
    # Under the strip the top banner takes (131 units), once an ad screen has asked for it.
    back = rect(hud, "HealthBack", (0, 1), (195, -180), (520, 46), pivot=(0, 0.5))
    back.comp("Image", color=[0.06, 0.06, 0.08, 0.85])
    fill = stretch(back, "HealthFill", inset=5)
    fill.comp("Image", color=[0.35, 0.9, 0.35, 1], filled=True, fillMethod="horizontal", fillAmount=1)
    refs["health"] = fill
    label(back, "Caption", "HEALTH", 22, (1, 1, 1), anchor=(0, 0), pos=(60, -18), box=(120, 30))
    timer = rect(hud, "Timer", (0.5, 1), (0, -200), (300, 104))
    timer.comp("Image", color=[0.05, 0.06, 0.1, 0.9])
    timer.comp("Text", text="00:00", fontSize=68, color=[1, 0.93, 0.6, 1])
    refs["timer"] = timer
    coins = rect(hud, "Coins", (1, 1), (-140, -70), (250, 80), pivot=(1, 0.5))
    coins.comp("Image", color=[0.12, 0.09, 0.02, 0.85])
    coins.comp("Text", text="0", fontSize=46, color=[1, 0.85, 0.3, 1])
    # The saved balance: coins earned in a mission show at its end.
    label(coins, "Caption", "COIN BALANCE", 20, (1, 0.85, 0.3), anchor=(0.5, 0), pos=(0, -14), box=(240, 28))
    refs["score"] = coins
    # Under the balance: the top banner may stand left of it on a narrow screen.
    run = rect(hud, "RunCoins", (1, 1), (-140, -165), (250, 50), pivot=(1, 0.5))
    run.comp("Image", color=[0.12, 0.09, 0.02, 0.7])
    run.comp("Text", text="+0", fontSize=34, color=[1, 0.85, 0.3, 1])
    label(run, "Caption", "THIS RUN", 18, (1, 0.85, 0.3), anchor=(0.5, 0), pos=(0, -12), box=(240, 24))
    refs["run"] = run
    # Under the timer, clear of the top banner's strip.
    kills = rect(hud, "Defeats", (0.5, 1), (0, -292), (220, 64))
    kills.comp("Image", color=[0.05, 0.06, 0.1, 0.85])
    kills.comp("Text", text="0 / 0", fontSize=44, color=[1, 1, 1, 1])
    label(kills, "Caption", "DEFEATED", 18, (0.85, 0.9, 1), anchor=(0.5, 0), pos=(0, -12), box=(220, 24))
    refs["kills"] = kills
    refs["pause"] = button(hud, "PauseButton", "II", (0.15, 0.15, 0.2, 0.85),
                           [binding(ctrl, "vGameController", "pause")], (1, 1), (-70, -70), (100, 100), font=50,
                           key="escape", pad="start")
    label(refs["pause"], "Key", "ESC", 18, (0.8, 0.82, 0.9), anchor=(0.5, 0), pos=(0, 14), box=(100, 24))
    minimap = rect(hud, "Minimap", (1, 1), (-30, -215), (240, 240), pivot=(1, 1))
    minimap.comp("Image", color=[0.05, 0.12, 0.09, 0.7])
    minimap.comp("MinimapView", range=160, size=240)
    minimap.comp("MinimapDots", dotSize=14)
    dot = rect(minimap, "You", (0.5, 0.5), (0, 0), (18, 18))
    dot.comp("Image", color=[1, 1, 1, 1])
    label(minimap, "North", "N", 26, anchor=(0.5, 1), pos=(0, -18), box=(40, 36))
    refs["minimap"] = minimap
    # Side by side, clear of the power buttons: after a pause both show, and
    # the one for the form already taken does nothing.
    refs["car_btn"] = button(hud, "CarButton", "CAR\nF", (0.92, 0.55, 0.15, 1),
                             [binding(ctrl, "transform_control", "transfor_car")], (1, 0), (-130, 560), (150, 110),
                             font=34, key="f", pad="dpad down")
    refs["hero_btn"] = button(hud, "HeroButton", "GIANT\nF", (0.3, 0.7, 1, 1),
                              [binding(ctrl, "transform_control", "transfor_Hero")], (1, 0), (-310, 560), (170, 110),
                              font=34, active=False, key="f", pad="dpad down")

    controls = hud.child("HeroControls")
    refs["controls"] = controls
    joy1 = rect(controls, "Joy1", (0, 0), (230, 230), (320, 320), tag="joy1")
    joy1.comp("Image", color=[1, 1, 1, 0.18])
    knob = rect(joy1, "Handle", (0.5, 0.5), (0, 0), (130, 130))
    knob.comp("Image", color=[1, 1, 1, 0.45])
    joy1.comp("VirtualJoystick", deadZone=0.1, handle=Ref(knob))
    joy2 = rect(controls, "Joy2", (1, 0), (-700, 150), (200, 200), tag="joy2")
    joy2.comp("Image", color=[1, 1, 1, 0.12])
    knob2 = rect(joy2, "Handle", (0.5, 0.5), (0, 0), (84, 84))
    knob2.comp("Image", color=[1, 1, 1, 0.35])
    joy2.comp("VirtualJoystick", deadZone=0.1, handle=Ref(knob2))
    ground = controls.child("GroundButtons")
    refs["ground"] = ground
    # Each label names its key as well.
    screen_button(ground, "Attack", "HIT\nE", (0.85, 0.2, 0.2, 0.9), "Attack", (1, 0), (-130, 170), (170, 170), 40)
    screen_button(ground, "StrongAttack", "SMASH\nR", (0.7, 0.15, 0.35, 0.9), "StrongAttack", (1, 0), (-330, 130),
                  (140, 140), 28)
    screen_button(ground, "Jump", "JUMP\nSPACE", (0.2, 0.6, 0.9, 0.9), "Jump", (1, 0), (-130, 370), (140, 140), 28)
    screen_button(ground, "Roll", "ROLL\nQ", (0.35, 0.35, 0.45, 0.9), "Roll", (1, 0), (-330, 300), (110, 110), 24)
    screen_button(ground, "Sprint", "RUN\nSHIFT", (0.35, 0.45, 0.35, 0.9), "Sprint", (0, 0), (470, 110), (110, 110),
                  22)
    # Only their images are switched (they show in the air); their labels go with them.
    fly = controls.child("FlyButtons")
    refs["fly"] = screen_button(fly, "Fly", "FLY\nX", (0.55, 0.85, 1, 0.9), "Fly", (1, 0), (-130, 170), (170, 170),
                                36, image_on=False)
    refs["fly_up"] = screen_button(fly, "FlyUp", "UP\nSPACE", (0.45, 0.95, 0.5, 0.9), "FlyUp", (1, 0), (-130, 370),
                                   (140, 140), 28, image_on=False)
    refs["fly_down"] = screen_button(fly, "FlyDown", "DOWN\nSHIFT", (1, 0.6, 0.3, 0.9), "FlyDown", (1, 0),
                                     (-330, 130), (140, 140), 26, image_on=False)
    powers = controls.child("Powers")
    refs["power1"] = button(powers, "Power1", "SLAM\n1", (0.95, 0.5, 0.1, 1), [binding(ctrl, "Power_Handler", "Power1")],
                            (1, 0), (-520, 170), (130, 130), font=30, active=False, key="1", pad="dpad left")
    unlocked_banner(refs["power1"], "SLAM READY: press 1")
    refs["power2"] = button(powers, "Power2", "BOLT\n2", (0.2, 0.8, 0.95, 1), [binding(ctrl, "Power_Handler", "Power2")],
                            (1, 0), (-520, 340), (130, 130), font=30, active=False, key="2", pad="dpad up")
    unlocked_banner(refs["power2"], "BOLT READY: press 2")
    # Left of the car and giant buttons, which sit side by side above the jump button.
    well = rect(powers, "TornadoWell", (1, 0), (-520, 510), (140, 140))
    well.comp("Image", color=[0.15, 0.1, 0.25, 0.8])
    storm = rect(powers, "Tornado", (1, 0), (-520, 510), (140, 140))
    storm.comp("Image", color=[0.72, 0.5, 1, 1], filled=True, fillMethod="radial360", fillAmount=0)
    storm.comp("Text", text="STORM\n3", fontSize=28)
    storm.comp("Button", onClick=[binding(ctrl, "Power_Handler", "Power3_tornadoo")])
    storm.comp("ButtonShortcut", shortcut={"key": "3", "joystick": "dpad right"})
    # Refills the gauge each time the button comes on (the power switches it off and on).
    storm.comp("Animation", clip="tornado_gauge")
    refs["tornado"] = storm
    return hud, refs


def build_car_canvas():
    canvas = Node("CarCanvas", active=False)
    canvas.comp("Canvas", sortingOrder=1)
    refs = {}
    refs["race"] = screen_button(canvas, "Race", "GAS\nW", (0.25, 0.75, 0.3, 0.9), "Race", (1, 0), (-140, 200),
                                 (180, 230), 40)
    refs["brake"] = screen_button(canvas, "Brake", "BRAKE\nS", (0.8, 0.2, 0.2, 0.9), "Brake", (1, 0), (-360, 150),
                                  (170, 170), 32)
    refs["left"] = screen_button(canvas, "Leftt", "<\nA", (1, 1, 1, 0.35), "Leftt", (0, 0), (170, 180), (180, 180),
                                 50)
    refs["right"] = screen_button(canvas, "Rightt", ">\nD", (1, 1, 1, 0.35), "Rightt", (0, 0), (390, 180),
                                  (180, 180), 50)
    refs["nos"] = screen_button(canvas, "NOS", "NOS\nSHIFT", (0.6, 0.3, 0.95, 0.9), "NOS", (1, 0), (-140, 440),
                                (160, 120), 30)
    return canvas, refs


def build_menus(ctrl):
    menus = Node("MenuCanvas")
    menus.comp("Canvas", sortingOrder=10)
    refs = {}
    c = ctrl
    intro, box = panel(menus, "Instructions", "SKYLINE GIANTS", (0.08, 0.1, 0.18, 0.92), active=True)
    # The controller writes the mission's own goal here.
    refs["goal"] = label(box, "Goal", "Defeat the enemies before the clock runs out.", 36, (1, 0.9, 0.55),
                         pos=(0, 120), box=(900, 130))
    label(box, "Keys", "Move W A S D   Look: right mouse button   Jump Space\n"
                       "Hit E   Smash R   Roll Q   Run Left Shift\n"
                       "Fly: jump, then X (Space climbs, Left Shift dives)\n"
                       "Powers 1 SLAM, 2 BOLT, 3 STORM   F: car and back   Esc: pause",
          27, (0.9, 0.92, 1), pos=(0, -40), box=(930, 190))
    refs["continue"] = button(box, "Continue", "PLAY (ENTER)", (0.25, 0.7, 0.3, 1),
                              [binding(c, "vGameController", "Continue")], (0.5, 0), (0, 110), (460, 110), font=48,
                              key="return", pad="a")
    refs["instructions"] = intro

    pause, box = panel(menus, "PauseMenu", "PAUSED", (0.1, 0.12, 0.2, 0.94), beside_banner=True)
    for i, (name, text, method) in enumerate((("Resume", "RESUME (ESC)", "resume"), ("Restart", "RESTART", "Restart"),
                                               ("Home", "HOME", "home"), ("Exit", "EXIT", "exit"))):
        first = i == 0
        button(box, name, text, (0.25, 0.45, 0.8, 1) if first else (0.3, 0.32, 0.4, 1),
               [binding(c, "vGameController", method)], (0.5, 1), (0, -190 - i * 95), (420, 84), font=40,
               key="escape" if first else None, pad="start" if first else None)
    label(box, "MusicCaption", "MUSIC", 30, anchor=(0.5, 0), pos=(-270, 70), box=(200, 50))
    volume = rect(box, "Volume", (0.5, 0), (90, 70), (460, 40))
    volume.comp("Image", color=[0.2, 0.2, 0.25, 1])
    vfill = rect(volume, "Fill", (0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1))
    vfill.comp("Image", color=[0.35, 0.75, 1, 1])
    knob = rect(volume, "Handle", (0.6, 0.5), (0, 0), (36, 64))
    knob.comp("Image", color=[1, 1, 1, 1])
    volume.comp("Slider", minValue=0, maxValue=1, value=0.6, fillRect=Ref(vfill), handleRect=Ref(knob))
    refs["pause"] = pause
    refs["volume"] = volume

    # The victory screen's parts come in one after another (canvas_setting).
    victory, box = panel(menus, "Victory", "MISSION COMPLETE", (0.1, 0.22, 0.12, 0.94), beside_banner=True)
    result = label(box, "Result", "THE CITY IS SAFER", 40, (0.85, 1, 0.85), pos=(0, 160), box=(740, 60))
    result.props["active"] = False
    score = rect(box, "Earned", (0.5, 0.5), (0, 50), (600, 180), active=False)
    # The number is 100 per enemy of this mission; the coins each enemy paid
    # are already in the balance at the top right.
    label(score, "GainCaption", "ENEMY POINTS THIS MISSION", 34, (1, 0.9, 0.5), pos=(0, 50), box=(740, 60))
    refs["gain"] = label(score, "Gain", "0", 90, (1, 0.85, 0.3), pos=(0, -30), box=(600, 100))
    label(score, "GainNote", "100 per enemy. The coins they paid are in your COIN BALANCE, top right.", 19,
          (0.85, 0.95, 0.85), pos=(0, -95), box=(780, 44))
    reveal = []
    for i, (name, text, method) in enumerate((("Next", "NEXT MISSION (ENTER)", "Next_Level"),
                                               ("Restart", "PLAY AGAIN", "Restart"), ("Home", "HOME", "home"))):
        first = i == 0
        reveal.append(button(box, name, text, (0.25, 0.7, 0.3, 1) if first else (0.3, 0.35, 0.32, 1),
                             [binding(c, "vGameController", method)], (0.5, 0), (0, 250 - i * 90), (460, 80),
                             font=34 if first else 38, active=False, key="return" if first else None,
                             pad="a" if first else None))
    victory.comp("canvas_setting", result=Ref(result), score=Ref(score), btn1=Ref(reveal[0]), btn2=Ref(reveal[1]),
                 btn3=Ref(reveal[2]))
    refs["victory"] = victory

    failure, box = panel(menus, "Failure", "MISSION FAILED", (0.26, 0.08, 0.08, 0.94), beside_banner=True)
    # The run's count (it is never reset while the game runs), not coins.
    label(box, "CountCaption", "ENEMY POINTS THIS SESSION", 34, (1, 0.8, 0.7), pos=(0, 150), box=(740, 60))
    refs["count"] = label(box, "Count", "0", 90, (1, 0.85, 0.75), pos=(0, 60), box=(600, 120))
    label(box, "CountNote", "100 per enemy defeated since the game started, in every mission.", 20,
          (1, 0.88, 0.85), pos=(0, -25), box=(780, 44))
    for i, (name, text, method) in enumerate((("Retry", "TRY AGAIN (ENTER)", "Restart"),
                                               ("Rate", "RATE THE GAME", "Rate_now"), ("Home", "HOME", "home"))):
        first = i == 0
        button(box, name, text, (0.75, 0.3, 0.2, 1) if first else (0.38, 0.28, 0.28, 1),
               [binding(c, "vGameController", method)], (0.5, 0), (0, 250 - i * 90), (460, 80), font=34 if first else 38,
               key="return" if first else None, pad="a" if first else None)
    refs["failure"] = failure

    # A story interlude's panel; its continue button releases the new group.
    story, box = panel(menus, "StoryPanel", "MEANWHILE...", (0.12, 0.1, 0.2, 0.95))
    refs["story_text"] = label(box, "Text", "", 38, (1, 0.95, 0.8), pos=(0, 40), box=(880, 380),
                               horizontalAlignment="left", verticalAlignment="top")
    refs["story_continue"] = button(box, "Continue", "CONTINUE (ENTER)", (0.25, 0.55, 0.85, 1),
                                    [binding(c, "story_can_enem_contr", "story_continue")], (0.5, 0), (0, 100),
                                    (460, 100), font=42, key="return", pad="a")
    refs["story"] = story

    done = rect(menus, "MissionCompleted", (0, 0.5), (0, 0), (0, 200), anchor_max=(1, 0.5), active=False)
    done.comp("Image", color=[0.95, 0.75, 0.15, 0.92])
    done.comp("Text", text="MISSION COMPLETED", fontSize=110, color=[0.2, 0.12, 0.02, 1])
    refs["completed"] = done
    lost = rect(menus, "MissionFailed", (0, 0.5), (0, 0), (0, 200), anchor_max=(1, 0.5), active=False)
    lost.comp("Image", color=[0.75, 0.1, 0.08, 0.92])
    lost.comp("Text", text="MISSION FAILED", fontSize=110, color=[1, 0.92, 0.9, 1])
    refs["failed"] = lost
    return menus, refs
