"""The mission's head-up display, the car controls and the mission's menus."""

import palette as P
from materials import GLOWS
from scene_nodes import Node, Ref, rgba
from ui_nodes import binding, button, label, panel, plate, rect, screen_button, stretch, text_on

# The interface's own clips: a panel fades in (real time: menus show while the game is paused).
UI_CLIPS = {
    "panel_in": {"length": 0.2, "loop": False,
                 "properties": [{"path": "", "component": "CanvasGroup", "field": "alpha",
                                 "keys": [[0, 0], [0.2, 1]]}]},
}


def write_ui_clips(out):
    for name, clip in UI_CLIPS.items():
        out.put("animations/%s.json" % name, clip)


TRANSFORM_AT = ((1, 0), (-350, 470))  # anchor and position of the car and giant buttons
# Where the power-ready notices show, from the bottom-right corner as their
# buttons are: centred on a 16:9 screen, just above its middle and low
# enough to stay clear of the timer and the defeat tally on the shortest
# screen (935 units tall at 21:9).
POWER_NOTICE_AT = (-960, 565)


def unlocked_banner(button_node, words):
    """Says what a power button gives for a few seconds each time it comes on (not when the controls come back)."""
    # Placed from the bottom-right corner, as its button is, so it keeps its place on every screen shape.
    at = button_node.components[0][1]["anchoredPosition"]
    banner = rect(button_node, "Unlocked", (0.5, 0.5), (POWER_NOTICE_AT[0] - at[0], POWER_NOTICE_AT[1] - at[1]),
                  (520, 80))
    banner.comp("Image", color=rgba(P.PLATE), filled=True, fillMethod="horizontal", fillAmount=1,
                raycastTarget=False)
    text_on(banner, words, 30, P.GOLD_LIGHT)
    banner.comp("Animation", clip="power_unlocked", playAutomatically=False)
    banner.comp("PowerGainedBanner")
    return banner


def build_objective_arrows(hud, objectives, cameras):
    """One edge-of-screen label per place a mission sends the player to, off until needed."""
    arrows = hud.child("ObjectiveArrows")
    labels = []
    for i, (node, name) in enumerate(objectives):
        arrow = rect(arrows, "Arrow%d" % i, size=(420, 64), active=False)
        plate(arrow, P.PLATE, border=24)
        text_on(arrow, name, 36, P.GOLD)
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
        # A round plate in the hero's accent, the face on it; its picture also faces the giant button.
        p = rect(portraits, "Portrait%d" % i, (0, 1), (100, -95), (150, 150), active=i == 0)
        p.comp("Image", sprite="@button", color=rgba(g.accent))
        face = rect(p, "Face", (0.5, 0.5), (0, 14), (80, 74))
        face.comp("Image", sprite="@plate", border=20, color=rgba(g.body))
        for side, x in (("L", -18), ("R", 18)):
            eye = rect(face, "Eye" + side, (0.5, 0.5), (x, 6), (20, 10))
            eye.comp("Image", color=rgba(GLOWS[g.eyes][0]))
        label(p, "Name", g.name.upper(), P.HINT, anchor=(0.5, 0), pos=(0, 22), box=(150, 36))
    refs["portraits"] = [c for c in portraits.children]
    # Under the strip the top banner takes (131 units), once an ad screen has asked for it.
    # Under the strip the top banner takes (131 units), once an ad screen has asked for it.
    back = rect(hud, "HealthBack", (0, 1), (195, -180), (520, 46), pivot=(0, 0.5))
    plate(back, P.PLATE, border=22)
    fill = stretch(back, "HealthFill", inset=9)
    fill.comp("Image", color=rgba(P.HEALTH), filled=True, fillMethod="horizontal", fillAmount=1)
    refs["health"] = fill
    label(back, "Caption", "HEALTH", P.HINT, P.TEXT, anchor=(0, 0), pos=(60, -18), box=(120, 30))
    timer = rect(hud, "Timer", (0.5, 1), (0, -200), (300, 104))
    plate(timer, P.PLATE, border=40)
    text_on(timer, "00:00", 68, P.GOLD_LIGHT)
    refs["timer"] = timer
    coins = rect(hud, "Coins", (1, 1), (-140, -70), (250, 80), pivot=(1, 0.5))
    plate(coins, P.PLATE, border=32)
    text_on(coins, "0", 46, P.GOLD)
    # The saved balance: coins earned in a mission show at its end.
    label(coins, "Caption", "COIN BALANCE", 20, P.GOLD, anchor=(0.5, 0), pos=(0, -14), box=(240, 28))
    refs["score"] = coins
    # Under the balance: the top banner may stand left of it on a narrow screen.
    run = rect(hud, "RunCoins", (1, 1), (-140, -165), (250, 50), pivot=(1, 0.5))
    plate(run, P.PLATE, border=22)
    text_on(run, "+0", 34, P.GOLD)
    label(run, "Caption", "THIS RUN", 18, P.GOLD, anchor=(0.5, 0), pos=(0, -12), box=(240, 24))
    refs["run"] = run
    # Under the timer, clear of the top banner's strip.
    kills = rect(hud, "Defeats", (0.5, 1), (0, -292), (220, 64))
    plate(kills, P.PLATE, border=28)
    text_on(kills, "0 / 0", 44, P.TEXT)
    label(kills, "Caption", "DEFEATED", 18, P.TEXT_DIM, anchor=(0.5, 0), pos=(0, -12), box=(220, 24))
    refs["kills"] = kills
    refs["pause"] = button(hud, "PauseButton", "ESC", P.PLAIN, [binding(ctrl, "vGameController", "pause")], (1, 1),
                           (-70, -70), (100, 100), font=18, key="escape", pad="start", icon="pause")
    # The map opaque in a ring (it comes and goes with the map), north marked on its top edge.
    minimap = rect(hud, "Minimap", (1, 1), (-30, -240), (240, 240), pivot=(1, 1))
    minimap.comp("Image", color=rgba(P.MAP))
    minimap.comp("MinimapView", range=160, size=240)
    minimap.comp("MinimapDots", dotSize=14)
    # The ring's outer edge stands 0.24 of its border inside its rectangle, its inner one 0.64.
    frame = stretch(minimap, "Frame", inset=-16)
    frame.comp("Image", sprite="@frame", border=30, color=rgba(P.PANEL_EDGE), raycastTarget=False)
    dot = rect(minimap, "You", (0.5, 0.5), (0, 0), (18, 18))
    dot.comp("Image", sprite="@button", color=[1, 1, 1, 1])
    north = rect(minimap, "NorthMark", (0.5, 1), (0, 0), (44, 44))
    north.comp("Image", sprite="@button", color=rgba(P.DANGER), raycastTarget=False)
    label(north, "North", "N", 26, P.TEXT, box=(44, 44))
    refs["minimap"] = minimap
    # One place for both (one form's shows at a time), left of the map's
    # column: on a 21:9 phone the canvas is only 935 units high and the map
    # comes down to 480 units over the bottom edge.
    refs["car_btn"] = button(hud, "CarButton", "F", P.WARM, [binding(ctrl, "transform_control", "transfor_car")],
                             TRANSFORM_AT[0], TRANSFORM_AT[1], (130, 130), font=P.HINT, key="f", pad="dpad down",
                             icon="car")
    # The controller gives it the portrait's round plate; the giant's icon and the key go over it.
    hero = rect(hud, "HeroButton", TRANSFORM_AT[0], TRANSFORM_AT[1], (130, 130), active=False)
    hero.comp("Image", sprite="@button", color=rgba(P.SKY))
    # Its own label stays empty: the key stands on the child over the icon.
    text_on(hero, "", P.HINT)
    hero.comp("Button", onClick=[binding(ctrl, "transform_control", "transfor_Hero")])
    hero.comp("ButtonShortcut", shortcut={"key": "f", "joystick": "dpad down"})
    refs["hero_btn"] = hero
    face = stretch(hero, "Icon")
    face.comp("Image", sprite="icons/giant", raycastTarget=False)
    label(hero, "Key", "F", P.HINT, verticalAlignment="bottom", box=(130, 130))

    controls = hud.child("HeroControls")
    refs["controls"] = controls
    joy1 = rect(controls, "Joy1", (0, 0), (230, 230), (320, 320), tag="joy1")
    joy1.comp("Image", sprite="@gauge", color=[1, 1, 1, 0.55])
    knob = rect(joy1, "Handle", (0.5, 0.5), (0, 0), (130, 130))
    knob.comp("Image", sprite="@button", color=[1, 1, 1, 0.6])
    joy1.comp("VirtualJoystick", deadZone=0.1, handle=Ref(knob))
    joy2 = rect(controls, "Joy2", (1, 0), (-700, 150), (200, 200), tag="joy2")
    joy2.comp("Image", sprite="@gauge", color=[1, 1, 1, 0.4])
    knob2 = rect(joy2, "Handle", (0.5, 0.5), (0, 0), (84, 84))
    knob2.comp("Image", sprite="@button", color=[1, 1, 1, 0.45])
    joy2.comp("VirtualJoystick", deadZone=0.1, handle=Ref(knob2))
    ground = controls.child("GroundButtons")
    refs["ground"] = ground
    # Icons over words; each names its key under the icon.
    screen_button(ground, "Attack", "attack", "E", "Attack", (1, 0), (-130, 170), (170, 170), P.HINT + 4)
    screen_button(ground, "StrongAttack", "smash", "R", "StrongAttack", (1, 0), (-330, 130), (140, 140))
    screen_button(ground, "Jump", "jump", "SPACE", "Jump", (1, 0), (-130, 370), (140, 140))
    screen_button(ground, "Roll", "roll", "Q", "Roll", (1, 0), (-330, 300), (110, 110))
    screen_button(ground, "Sprint", "sprint", "SHIFT", "Sprint", (0, 0), (470, 110), (110, 110))
    # Only their images are switched (they show in the air); their hints go with them.
    fly = controls.child("FlyButtons")
    refs["fly"] = screen_button(fly, "Fly", "fly", "X", "Fly", (1, 0), (-130, 170), (170, 170), P.HINT + 4,
                                image_on=False)
    refs["fly_up"] = screen_button(fly, "FlyUp", "fly_up", "SPACE", "FlyUp", (1, 0), (-130, 370), (140, 140),
                                   image_on=False)
    refs["fly_down"] = screen_button(fly, "FlyDown", "fly_down", "SHIFT", "FlyDown", (1, 0), (-330, 130), (140, 140),
                                     image_on=False)
    powers = controls.child("Powers")
    refs["power1"] = button(powers, "Power1", "1", P.WARM, [binding(ctrl, "Power_Handler", "Power1")], (1, 0),
                            (-520, 170), (130, 130), font=P.HINT, active=False, key="1", pad="dpad left", icon="slam")
    unlocked_banner(refs["power1"], "SLAM READY: press 1")
    refs["power2"] = button(powers, "Power2", "2", P.BOLT, [binding(ctrl, "Power_Handler", "Power2")], (1, 0),
                            (-520, 340), (130, 130), font=P.HINT, active=False, key="2", pad="dpad up", icon="bolt")
    unlocked_banner(refs["power2"], "BOLT READY: press 2")
    # Left of the car and giant buttons, which sit side by side above the jump button: the storm's
    # face, greyed, inside its gauge, a ring that fills as the power recharges.
    well = rect(powers, "TornadoWell", (1, 0), (-520, 510), (136, 136))
    well.comp("Image", sprite="icons/tornado", color=rgba(P.IDLE))
    storm = rect(powers, "Tornado", (1, 0), (-520, 510), (160, 160))
    storm.comp("Image", sprite="@gauge", color=rgba(P.GOLD), filled=True, fillMethod="radial360", fillAmount=0)
    text_on(storm, "3", P.HINT, verticalAlignment="bottom")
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
    refs["race"] = screen_button(canvas, "Race", "gas", "W", "Race", (1, 0), (-140, 200), (200, 200), P.HINT + 4)
    refs["brake"] = screen_button(canvas, "Brake", "brake", "S", "Brake", (1, 0), (-360, 150), (170, 170))
    refs["left"] = screen_button(canvas, "Leftt", "left", "A", "Leftt", (0, 0), (170, 180), (180, 180), P.HINT + 4)
    refs["right"] = screen_button(canvas, "Rightt", "right", "D", "Rightt", (0, 0), (390, 180), (180, 180),
                                  P.HINT + 4)
    refs["nos"] = screen_button(canvas, "NOS", "nitro", "SHIFT", "NOS", (1, 0), (-140, 380), (140, 140))
    return canvas, refs


def build_menus(ctrl):
    menus = Node("MenuCanvas")
    menus.comp("Canvas", sortingOrder=10)
    refs = {}
    c = ctrl
    intro, box = panel(menus, "Instructions", "SKYLINE GIANTS", P.PANEL_TINT, active=True)
    # The controller writes the mission's own goal here.
    refs["goal"] = label(box, "Goal", "Defeat the enemies before the clock runs out.", 36, P.GOLD_LIGHT,
                         pos=(0, 120), box=(880, 130))
    label(box, "Keys", "Move W A S D   Look: right mouse button   Jump Space\n"
                       "Hit E   Smash R   Roll Q   Run Left Shift\n"
                       "Fly: jump, then X (Space climbs, Left Shift dives)\n"
                       "Powers 1 SLAM, 2 BOLT, 3 STORM   F: car and back   Esc: pause",
          P.LABEL - 1, P.TEXT_DIM, pos=(0, -40), box=(880, 190))
    refs["continue"] = button(box, "Continue", "PLAY (ENTER)", P.GO, [binding(c, "vGameController", "Continue")],
                              (0.5, 0), (0, 110), (460, 110), font=48, key="return", pad="a")
    refs["instructions"] = intro

    pause, box = panel(menus, "PauseMenu", "PAUSED", P.PANEL_TINT, beside_banner=True)
    for i, (name, words, method) in enumerate((("Resume", "RESUME (ESC)", "resume"), ("Restart", "RESTART", "Restart"),
                                                ("Home", "HOME", "home"), ("Exit", "EXIT", "exit"))):
        first = i == 0
        button(box, name, words, P.GO if first else (P.DANGER if name == "Exit" else P.PLAIN),
               [binding(c, "vGameController", method)], (0.5, 1), (0, -190 - i * 95), (420, 84), font=P.BODY,
               key="escape" if first else None, pad="start" if first else None)
    label(box, "MusicCaption", "MUSIC", 30, P.TEXT_DIM, anchor=(0.5, 0), pos=(-270, 70), box=(200, 50))
    volume = rect(box, "Volume", (0.5, 0), (90, 70), (460, 40))
    plate(volume, P.BASE, border=20)
    vfill = rect(volume, "Fill", (0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1))
    plate(vfill, P.SKY, border=20)
    knob = rect(volume, "Handle", (0.6, 0.5), (0, 0), (64, 64))
    knob.comp("Image", sprite="@button", color=rgba(P.TEXT))
    volume.comp("Slider", minValue=0, maxValue=1, value=0.6, fillRect=Ref(vfill), handleRect=Ref(knob))
    refs["pause"] = pause
    refs["volume"] = volume

    # The victory screen's parts come in one after another (canvas_setting).
    victory, box = panel(menus, "Victory", "MISSION COMPLETE", P.PANEL_WON, beside_banner=True)
    result = label(box, "Result", "THE CITY IS SAFER", P.BODY, P.TEXT, pos=(0, 168), box=(700, 60))
    result.props["active"] = False
    score = rect(box, "Earned", (0.5, 0.5), (0, 60), (600, 180), active=False)
    # The number is 100 per enemy of this mission; the coins each enemy paid
    # are already in the balance at the top right.
    label(score, "GainCaption", "ENEMY POINTS THIS MISSION", P.LABEL + 2, P.TEXT_DIM, pos=(0, 50), box=(700, 60))
    refs["gain"] = label(score, "Gain", "0", P.TITLE, P.GOLD, pos=(0, -28), box=(600, 110), outline=5)
    label(score, "GainNote", "100 per enemy. The coins they paid are in your COIN BALANCE, top right.", 19,
          P.TEXT_DIM, pos=(0, -92), box=(760, 40))
    reveal = []
    for i, (name, words, method) in enumerate((("Next", "NEXT MISSION (ENTER)", "Next_Level"),
                                                ("Restart", "PLAY AGAIN", "Restart"), ("Home", "HOME", "home"))):
        first = i == 0
        reveal.append(button(box, name, words, P.GO if first else P.PLAIN, [binding(c, "vGameController", method)],
                             (0.5, 0), (0, 250 - i * 90), (460, 80), font=34 if first else 38, active=False,
                             key="return" if first else None, pad="a" if first else None))
    victory.comp("canvas_setting", result=Ref(result), score=Ref(score), btn1=Ref(reveal[0]), btn2=Ref(reveal[1]),
                 btn3=Ref(reveal[2]))
    refs["victory"] = victory

    failure, box = panel(menus, "Failure", "MISSION FAILED", P.PANEL_LOST, beside_banner=True,
                         title_color=P.TEXT)
    # The run's count (it is never reset while the game runs), not coins.
    label(box, "CountCaption", "ENEMY POINTS THIS SESSION", P.LABEL + 2, P.TEXT_DIM, pos=(0, 150), box=(700, 60))
    refs["count"] = label(box, "Count", "0", P.TITLE, P.GOLD, pos=(0, 60), box=(600, 120), outline=5)
    label(box, "CountNote", "100 per enemy defeated since the game started, in every mission.", 20,
          P.TEXT_DIM, pos=(0, -25), box=(760, 44))
    for i, (name, words, method) in enumerate((("Retry", "TRY AGAIN (ENTER)", "Restart"),
                                                ("Rate", "RATE THE GAME", "Rate_now"), ("Home", "HOME", "home"))):
        first = i == 0
        button(box, name, words, P.WARM if first else P.PLAIN, [binding(c, "vGameController", method)], (0.5, 0),
               (0, 250 - i * 90), (460, 80), font=34 if first else 38, key="return" if first else None,
               pad="a" if first else None)
    refs["failure"] = failure

    # A story interlude's panel; its continue button releases the new group.
    story, box = panel(menus, "StoryPanel", "MEANWHILE...", P.PANEL_TINT)
    refs["story_text"] = label(box, "Text", "", P.BODY - 2, P.TEXT, pos=(0, 10), box=(860, 330),
                               horizontalAlignment="left", verticalAlignment="top")
    refs["story_continue"] = button(box, "Continue", "CONTINUE (ENTER)", P.GO,
                                    [binding(c, "story_can_enem_contr", "story_continue")], (0.5, 0), (0, 100),
                                    (460, 100), font=42, key="return", pad="a")
    refs["story"] = story

    done = rect(menus, "MissionCompleted", (0, 0.5), (0, 0), (0, 200), anchor_max=(1, 0.5), active=False)
    done.comp("Image", color=rgba(P.GOLD))
    text_on(done, "MISSION COMPLETED", 110, P.TEXT, outline=6)
    refs["completed"] = done
    lost = rect(menus, "MissionFailed", (0, 0.5), (0, 0), (0, 200), anchor_max=(1, 0.5), active=False)
    lost.comp("Image", color=rgba(P.DANGER))
    text_on(lost, "MISSION FAILED", 110, P.TEXT, outline=6)
    refs["failed"] = lost
    return menus, refs
