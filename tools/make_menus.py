#!/usr/bin/env python3
"""Writes the scenes around the missions of Skyline Giants.

The start-up scene, the main menu, the character shop, the level selection,
the four loading scenes, the ad test screen, the build order (scenes/index.json) and the clips
these screens play. The mission scene and its heroes, cars and tornadoes come
from tools/make_mission.py, whose modules (heroes, materials, ui_nodes, ...) this
script shares.

    tools/make_menus.py              write into content/
    tools/make_menus.py --out DIR    write the same files under DIR
    tools/make_menus.py --check      fail when content/ differs from a fresh run

To put an object on a screen, add it in that screen's build_* function below
(a Node with its components; Ref(node) for references, binding(...) for
button handlers), run the script and commit what it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mission_plan  # noqa: E402
from content_files import Output, run  # noqa: E402
from game_identity import AD_APP_ID, AD_UNITS, COIN_KEY, MISSION_COUNT, PACKAGE_NAME  # noqa: E402
from heroes import GIANTS  # noqa: E402
from materials import mirror_surface  # noqa: E402
from mission_plan import all_missions  # noqa: E402
from persistent import persistent_objects  # noqa: E402
from scene_nodes import Node, Ref, mesh, rgba, scene_json  # noqa: E402
from ui_nodes import binding, button, label, rect, stretch  # noqa: E402

# The build order: index 0 opens at launch.
SCENES = ["Startup", "MainScene", "Loading_Characters", "CharacterShop", "Loading_Levels", "LevelManager",
          "Loading", "Mission", "Loading_mm", "AdTest"]
# What each loading scene leads to.
LOADING_TARGETS = {
    "Loading_Characters": "CharacterShop",
    "Loading_Levels": "LevelManager",
    "Loading": "Mission",
    "Loading_mm": "MainScene",
}
LOADING_SECONDS = 8
# Coins per hero: the second one costs about three won missions.
PRICES = [0, 1500, 4000, 7000]
DISPLAY_ANIMATIONS = ["Victory11", "Attack25", "Giant2HandSlamSwing", "SpecialAttackPower"]

BACKGROUND = (0.06, 0.08, 0.14, 1)
PANEL = (0.1, 0.13, 0.22, 1)
ACCENT = (1, 0.85, 0.35)
GO = (0.25, 0.7, 0.3, 1)
PLAIN = (0.28, 0.32, 0.42, 1)
WARN = (0.75, 0.3, 0.2, 1)
# Esc and the pad's B press a dialog's way out (its close or no button).
BACK_KEYS = {"key": "escape", "pad": "b"}


# ---------------------------------------------------------------------------
# Clips


def write_clips(out):
    fill = lambda path, length: {"length": length, "loop": False, "properties": [
        {"path": path, "component": "Image", "field": "fillAmount", "keys": [[0, 0], [length, 1]]}]}
    out.put("animations/menu_loading_progress.json", fill("", LOADING_SECONDS))
    out.put("animations/menu_first_bar.json", fill("", 2.5))
    out.put("animations/menu_icon_attention.json", {"length": 1.0, "loop": True, "tracks": [
        {"path": "", "scale": [[0, [1, 1, 1]], [0.5, [1.15, 1.15, 1]], [1.0, [1, 1, 1]]]}]})


# ---------------------------------------------------------------------------
# Shared pieces


def screen(name="Canvas", order=0, art=False):
    """A canvas on the plain background, or with `art` on the key art
    (tools/art/keyart.py) under a shade that keeps the text readable."""
    canvas = Node(name)
    canvas.comp("Canvas", sortingOrder=order)
    back = stretch(canvas, "Background")
    if art:
        back.comp("Image", sprite="keyart")
        stretch(canvas, "Shade").comp("Image", color=[BACKGROUND[0], BACKGROUND[1], BACKGROUND[2], 0.45])
    else:
        back.comp("Image", color=rgba(BACKGROUND))
    return canvas


# Room for the ads: the top banner takes a strip 841 x 131 units at the top
# centre once an ad screen has asked for it; the large banner 788 x 657 at
# the bottom left while a dialog or loading screen asks for it
# (tests/app/content/LayoutTest.cpp holds every screen to it).
TITLE_Y = -200
# The part of the screen right of the large banner: 800 wide fit on a 4:3 screen.
BESIDE_BANNER_WIDTH = 800
BESIDE_BANNER_X = -(40 + BESIDE_BANNER_WIDTH / 2)


def title(parent, text, y=TITLE_Y, size=84):
    return label(parent, "Title", text, size, ACCENT, anchor=(0.5, 1), pos=(0, y), box=(1600, 130))


def dialog(parent, name, heading, size=(980, 600), active=False, beside_banner=False):
    shade = stretch(parent, name, active=active)
    shade.comp("Image", color=[0, 0, 0, 0.65])
    if beside_banner:
        box = rect(shade, "Panel", (1, 0.5), (-40, 0), size, pivot=(1, 0.5))
    else:
        box = rect(shade, "Panel", (0.5, 0.5), (0, 0), size)
    box.comp("Image", color=rgba(PANEL))
    label(box, "Title", heading, 64, ACCENT, anchor=(0.5, 1), pos=(0, -80), box=(size[0] - 40, 100))
    return shade, box


def bar(parent, name, anchor, pos, size, color, fill=1.0, clip=None):
    """A bar: its back and a filled image named Fill."""
    back = rect(parent, name + "Back", anchor, pos, size)
    back.comp("Image", color=[0.03, 0.04, 0.07, 0.9])
    f = stretch(back, "Fill", inset=6)
    f.comp("Image", color=rgba(color), filled=True, fillMethod="horizontal", fillAmount=fill)
    if clip:
        f.comp("Animation", clip=clip)
    return back, f


def scene_file(out, name, roots):
    out.put("scenes/%s.json" % name, scene_json(persistent_objects() + roots))


# ---------------------------------------------------------------------------
# Start-up: a cover, then the main menu, through the instructions on a first run


def build_startup(out):
    loader = Node("Loader")
    canvas = screen()
    title(canvas, "SKYLINE GIANTS", y=-300, size=120)
    label(canvas, "Loading", "LOADING...", 40, (0.8, 0.85, 1), anchor=(0.5, 0), pos=(0, 160), box=(600, 60))
    cover = stretch(canvas, "Cover", active=False)
    cover.comp("Image", color=[0.02, 0.02, 0.03, 1])
    label(cover, "Studio", "A GIANT STEPS GAME", 56, (0.9, 0.9, 0.95), box=(1400, 100))
    shade, box = dialog(canvas, "Instructions", "HOW TO PLAY", size=(1300, 700))
    label(box, "Goal", "Choose a giant, pick a mission, and defeat the enemies before the clock runs out. "
                       "Some missions hide a key: find it. Defeated enemies pay coins; coins buy more giants.",
          36, (1, 0.92, 0.7), pos=(0, 150), box=(1180, 170))
    label(box, "Keys", "Move W A S D   Look: right mouse button   Jump Space\n"
                       "Hit E   Smash R   Roll Q   Run Left Shift\n"
                       "Fly: jump, then X (Space climbs, Left Shift dives)\n"
                       "Powers and the car: the buttons on the right",
          32, (0.9, 0.92, 1), pos=(0, -60), box=(1180, 220))
    button(box, "Ok", "OK", GO, [binding(loader, "loading_handler", "ok")], (0.5, 0), (0, 110), (360, 110), font=54)
    loader.comp("loading_handler", instruction=Ref(shade))
    loader.comp("loadingHandle", BG_loading=Ref(cover))
    scene_file(out, "Startup", [loader, canvas])


# ---------------------------------------------------------------------------
# Main menu


def build_main_menu(out):
    menu = Node("Menu")
    h = "Handling"
    canvas = screen(art=True)
    title(canvas, "SKYLINE GIANTS", size=120)
    label(canvas, "Tagline", "FOUR GIANTS. ONE CITY. NO TIME TO LOSE.", 38, (0.8, 0.85, 1), anchor=(0.5, 1),
          pos=(0, TITLE_Y - 100), box=(1400, 60))
    buttons = rect(canvas, "Buttons", (0.5, 0.5), (0, -100), (560, 520))
    button(buttons, "Play", "PLAY", GO, [binding(menu, h, "play")], (0.5, 1), (0, -60), (520, 120), font=64)
    button(buttons, "Settings", "SETTINGS", PLAIN, [binding(menu, h, "slider_on")], (0.5, 1), (0, -200),
           (520, 100), font=44)
    button(buttons, "MoreGames", "MORE GAMES", PLAIN, [binding(menu, h, "moreapps")], (0.5, 1), (0, -320),
           (520, 100), font=44)
    button(buttons, "Exit", "EXIT", WARN, [binding(menu, h, "rate_exit")], (0.5, 1), (0, -440), (520, 100), font=44)

    promo, short, promo_list = promotion(canvas, menu)
    offline, offline_panel = offline_promotion(canvas)

    # First visit of a run: a bar fills, then goes.
    bar_back, bar_fill = bar(canvas, "LoadingBar", (0.5, 0), (0, 90), (900, 44), (0.35, 0.75, 1), fill=0,
                             clip="menu_first_bar")

    settings, box = dialog(canvas, "Slider_pannel", "SETTINGS", size=(1000, 700))
    label(box, "MusicCaption", "MUSIC", 40, pos=(-330, 140), box=(260, 60))
    volume = rect(box, "Volume", (0.5, 0.5), (90, 140), (560, 44))
    volume.comp("Image", color=[0.2, 0.2, 0.25, 1])
    vfill = rect(volume, "Fill", (0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1))
    vfill.comp("Image", color=[0.35, 0.75, 1, 1])
    knob = rect(volume, "Handle", (0.6, 0.5), (0, 0), (40, 72))
    knob.comp("Image", color=[1, 1, 1, 1])
    volume.comp("Slider", minValue=0, maxValue=1, value=0.6, fillRect=Ref(vfill), handleRect=Ref(knob))
    label(box, "SoundCaption", "SOUND", 40, pos=(-330, 10), box=(260, 60))
    sound = rect(box, "Sound", (0.5, 0.5), (90, 10), (300, 100))
    sound.comp("Image", color=rgba(PLAIN))
    sound.comp("Button", onClick=[binding(menu, h, "VolumeHandler")])
    on = label(sound, "VolumeOn", "ON", 44, (0.6, 1, 0.6), box=(300, 100))
    off = label(sound, "VolumeOff", "OFF", 44, (1, 0.6, 0.6), box=(300, 100))
    off.props["active"] = False
    menu.comp("AdTestLink", SceneName="AdTest")
    # A test tool: shown only in developer runs (--developer).
    ad_test = button(box, "AdTest", "AD TEST", PLAIN, [binding(menu, "AdTestLink", "Open")], (0, 0), (140, 60),
                     (220, 70), font=30)
    ad_test.comp("DeveloperOnly")
    button(box, "Close", "CLOSE", PLAIN, [binding(menu, h, "slider_off")], (0.5, 0), (0, 90), (420, 100), font=44,
           **BACK_KEYS)

    # The rating dialog's parts come in one after another (exit_setting).
    rate = stretch(canvas, "RateDialog", active=False)
    rate.comp("Image", color=[0, 0, 0, 0.65])
    # Beside the large banner, which comes up with it.
    box = rect(rate, "Panel", (1, 0.5), (-40, 0), (BESIDE_BANNER_WIDTH, 620), pivot=(1, 0.5), active=False)
    box.comp("Image", color=rgba(PANEL))
    prompt = label(box, "RateUs", "ENJOYING SKYLINE GIANTS?", 50, ACCENT, anchor=(0.5, 1), pos=(0, -100),
                   box=(760, 100))
    text = label(box, "RateText", "Rate us in the store before you go: it helps a lot.", 40, pos=(0, 40),
                 box=(720, 140))
    choice = rect(box, "Buttons", (0.5, 0), (0, 120), (760, 110), active=False)
    button(choice, "Yes", "RATE NOW", GO, [binding(menu, h, "rate_yes")], (0, 0.5), (190, 0), (360, 100), font=44)
    button(choice, "No", "NO, THANKS", PLAIN, [binding(menu, h, "rate_no_exit")], (1, 0.5), (-190, 0), (360, 100),
           font=44, **BACK_KEYS)
    for hidden in (prompt, text):
        hidden.props["active"] = False
    rate.comp("exit_setting", BG=Ref(box), rate_us=Ref(prompt), rate_us_text=Ref(text), btn_s=Ref(choice))

    leave, box = dialog(canvas, "ExitDialog", "LEAVE THE GAME?", size=(BESIDE_BANNER_WIDTH, 520), beside_banner=True)
    label(box, "Text", "The city will wait for you.", 40, pos=(0, 30), box=(720, 100))
    button(box, "Yes", "QUIT", WARN, [binding(menu, h, "exit_yes")], (0, 0), (200, 110), (340, 100), font=44)
    button(box, "No", "STAY", GO, [binding(menu, h, "exit_no")], (1, 0), (-200, 110), (340, 100), font=44, **BACK_KEYS)

    menu.comp(h, rate_exit_canvas=Ref(rate), exit_canvas=Ref(leave), VolumeOn=Ref(on), VolumeOff=Ref(off),
              CP_Pannel=Ref(promo), b_g_img=Ref(bar_back), loading_img=Ref(bar_fill), Slider_pannel=Ref(settings),
              Vol=Ref(volume))
    # The catalog loader switches the promotion on as its pictures arrive;
    # without a catalog the menu shows none of it.
    loader = Node("Promotion")
    loader.comp("CallForData", CPShort=Ref(short), JSONHandler=Ref(promo_list), CrossPromotionScroller=Ref(promo),
                CurrentAppPackageName=PACKAGE_NAME, CPOffline=Ref(offline_panel))
    scene_file(out, "MainScene", [menu, loader, promo_list, offline, canvas])


# Promoted games' pictures: wide 2:1 in the list, square icons on the button.
PROMO_ENTRY = (380, 190)
PROMO_ENTRY_GAP = 16


def promotion(canvas, menu):
    """The main menu's promotion: the scroll list of the studio's games on the
    right (the menu's CP_Pannel, closed with its X) and the compact promotion
    on the left, whose button turns to the next game every two seconds. Both
    stay off until the catalog loader switches them on."""
    promo = rect(canvas, "CP_Pannel", (1, 0.5), (-60, -40), (440, 700), pivot=(1, 0.5), active=False)
    promo.comp("Image", color=rgba(PANEL))
    label(promo, "Caption", "MORE GAMES", 40, ACCENT, anchor=(0.5, 1), pos=(-30, -50), box=(340, 60))
    view = rect(promo, "View", (0.5, 1), (0, -100), (PROMO_ENTRY[0], 580), pivot=(0.5, 1))
    view.comp("Image", color=[0.05, 0.07, 0.12, 1])
    step = PROMO_ENTRY[1] + PROMO_ENTRY_GAP
    content = rect(view, "Content", (0.5, 1), (0, 0), (PROMO_ENTRY[0], step), pivot=(0.5, 1))
    view.comp("ScrollRect", content=Ref(content), vertical=True, horizontal=False)
    # The entry the list copies: the game's wide picture, tapped to open its page.
    template = rect(promo, "Entry", (0.5, 1), (0, -PROMO_ENTRY_GAP / 2), PROMO_ENTRY, pivot=(0.5, 1), active=False)
    template.comp("Image", color=[0.22, 0.26, 0.36, 1])
    template.comp("Button", onClick=[])
    button(promo, "Close", "X", WARN, [binding(menu, "Handling", "hide_CP_Pannel")], (1, 1), (-45, -45), (70, 70),
           font=40)
    promo_list = Node("PromotionList")
    promo_list.comp("JsonScrollHandler", enabled=False, ScrollViewContent=Ref(content), Button_instantiate=Ref(template),
                    CP_Panel=Ref(promo), entryStep=[0, -step])

    short = rect(canvas, "CPShort", (0, 0.5), (60, -40), (320, 420), pivot=(0, 0.5), active=False)
    short.comp("Image", color=rgba(PANEL))
    label(short, "Caption", "OUR NEW GAMES", 32, ACCENT, anchor=(0.5, 1), pos=(0, -45), box=(300, 50))
    icon = rect(short, "CPButton", (0.5, 0.5), (0, -5), (230, 230), tag="CPButton")
    icon.comp("Image", color=[0.22, 0.26, 0.36, 1])
    icon.comp("Button", onClick=[binding(icon, "JsonConvert", "CrossPromotionClick")])
    icon.comp("JsonConvert")
    label(short, "Play", "TAP TO PLAY", 30, (0.85, 0.9, 1), anchor=(0.5, 0), pos=(0, 45), box=(300, 50))
    return promo, short, promo_list


def offline_promotion(canvas):
    """The fallback list's compact promotion, in the catalog's place when the
    catalog cannot be had: its own button (tagged "CPButton" like the
    catalog's, which is off whenever this one shows), on with its first picture."""
    offline = Node("OfflinePromotion")
    panel = rect(canvas, "CPOffline", (0, 0.5), (60, -40), (320, 420), pivot=(0, 0.5), active=False)
    panel.comp("Image", color=rgba(PANEL))
    label(panel, "Caption", "OUR NEW GAMES", 32, ACCENT, anchor=(0.5, 1), pos=(0, -45), box=(300, 50))
    icon = rect(panel, "CPButton", (0.5, 0.5), (0, -5), (230, 230), tag="CPButton")
    icon.comp("Image", color=[0.22, 0.26, 0.36, 1])
    icon.comp("Button", onClick=[binding(offline, "JsonOffline", "CrossPromotionClick")])
    label(panel, "Play", "TAP TO PLAY", 30, (0.85, 0.9, 1), anchor=(0.5, 0), pos=(0, 45), box=(300, 50))
    offline.comp("JsonOffline", Panel=Ref(panel))
    return offline, panel


# ---------------------------------------------------------------------------
# Loading scenes


# The loading scene's wait, a letter's pause (two frames at 60 a second) and
# the least time the whole briefing stays up before the mission loads.
LOADING_SECONDS = 8.0
LETTER_PAUSE = 0.0333
LETTER_SECONDS = 2 / 60.0
READ_SECONDS = 1.0


def briefings():
    """One briefing per mission: its part of the story, then what it asks."""
    texts = []
    for m in all_missions():
        text = "%s %s" % (m.briefing, mission_plan.goal(m))
        typed = len(text) * LETTER_SECONDS
        assert typed + READ_SECONDS <= LOADING_SECONDS, \
            "mission %d: its briefing types for %.1f s of the %.0f s loading" % (m.n, typed, LOADING_SECONDS)
        texts.append(text)
    return texts


def build_loading(out, name):
    loader = Node("Loader")
    loader.comp("Next_Scene", Next_Scene_Name=LOADING_TARGETS[name])
    # All of it right of the large banner, which is up for the whole scene.
    canvas = screen(art=True)
    briefed = name == "Loading"
    label(canvas, "Title", "LOADING", 96, ACCENT, anchor=(1, 1), pos=(BESIDE_BANNER_X, TITLE_Y),
          box=(BESIDE_BANNER_WIDTH, 130))
    back, fill = bar(canvas, "Progress", (1, 0), (BESIDE_BANNER_X, 120), (BESIDE_BANNER_WIDTH, 56), (0.35, 0.75, 1),
                     fill=0, clip="menu_loading_progress")
    roots = [loader, canvas]
    if briefed:
        sounds = Node("Sounds")
        tick = sounds.child("Tick").comp("AudioSource", clip="tick", volume=0.5)
        # Between the title and the bar on the shortest screen (966 units tall at 20:9).
        brief = rect(canvas, "Briefing", (1, 0.5), (BESIDE_BANNER_X, -20), (BESIDE_BANNER_WIDTH, 420))
        brief.comp("Image", color=rgba(PANEL))
        label(brief, "Caption", "BRIEFING", 44, ACCENT, anchor=(0.5, 1), pos=(0, -45), box=(760, 60))
        # The briefing types into the first label on its own object.
        typed = label(brief, "Text", "", 34, (0.95, 0.95, 1), pos=(0, -30), box=(740, 320),
                      horizontalAlignment="left", verticalAlignment="top")
        typed.comp("MissonStatements", missionStatements=briefings(), letterPause=LETTER_PAUSE, textcomp=Ref(typed),
                   tik=Ref(tick))
        roots.insert(0, sounds)
    else:
        label(canvas, "Tip", {"Loading_Characters": "The giants are waking up...",
                              "Loading_Levels": "Back to the map of the city...",
                              "Loading_mm": "Heading home..."}[name], 44, (0.85, 0.9, 1), anchor=(1, 0.5),
              pos=(BESIDE_BANNER_X, 40), box=(BESIDE_BANNER_WIDTH, 80))
    scene_file(out, name, roots)


# ---------------------------------------------------------------------------
# Character shop


DISPLAY_OFF = {
    "heroes": [("", "Rigidbody"), ("", "CapsuleCollider"), ("", "FlyingController"), ("", "FlyingInput"),
               ("Model/LegL/ShinL/Foot", "SphereCollider"), ("Model/LegR/ShinR/Foot", "SphereCollider"),
               ("Model/Upper/ArmL/ForearmL/Fist", "SphereCollider"),
               ("Model/Upper/ArmR/ForearmR/Fist", "SphereCollider")],
    "cars": [("", "Rigidbody"), ("", "BoxCollider"), ("", "VehicleController")],
    "tornadoes": [("", "Rigidbody"), ("", "CapsuleCollider"), ("", "move_tornado"), ("", "AudioSource")],
}


def display_model(parent, folder, g, name, position, rotation, scale, active):
    """A mission prefab on show: drawn and animated, with its physics and controls off."""
    node = parent.child(name, prefab="%s/%s" % (folder, g.key), position=list(position), rotation=list(rotation),
                        scale=None if scale == 1 else [scale] * 3, active=active)
    for path, component in DISPLAY_OFF[folder]:
        node.override(component, path=path, enabled=False)
    return node


def polished_floor(stage):
    """The stage's glossy inlay: the heroes on show stand mirrored in it."""
    mirror_surface(stage, "Polish", (0, 0.01, 6), (64, 26), "polished_floor")


def build_shop(out):
    shop = Node("Shop")
    s = "inapppurchase"
    cam = Node("Camera", position=[0, 13, -62], rotation=[6, 0, 0])
    cam.comp("Camera", fieldOfView=45, nearClipPlane=0.5, farClipPlane=500, clearFlags="color",
             backgroundColor=[0.1, 0.13, 0.22, 1])
    sun = Node("Sun", rotation=[40, -30, 0])
    sun.comp("Light", color=[1, 0.97, 0.9, 1], intensity=1.2, shadows="soft", shadowStrength=0.6)
    stage = Node("Stage")
    mesh(stage, "Floor", "cylinder", (0, -0.25, 6), (90, 0.5, 40), (0.2, 0.22, 0.28))
    mesh(stage, "Ring", "cylinder", (0, 0.05, 0), (22, 0.2, 22), material="glow_gold", shadows=False)
    polished_floor(stage)
    heroes = Node("Heroes")
    cars = Node("Cars")
    storms = Node("Tornadoes")
    items, car_list, tornadoes = [], [], []
    for i, g in enumerate(GIANTS):
        items.append(display_model(heroes, "heroes", g, g.name, (0, 0, 0), (0, 180, 0), 1, i == 0))
        car_list.append(display_model(cars, "cars", g, g.name + "Car", (-26, 0, 8), (0, 140, 0), 0.9, i == 0))
        tornadoes.append(display_model(storms, "tornadoes", g, g.name + "Tornado", (26, 0, 10), (0, 0, 0), 0.55,
                                       False))

    canvas = Node("Canvas")
    canvas.comp("Canvas", sortingOrder=0)
    title(canvas, "CHOOSE YOUR GIANT", size=76)
    coins = rect(canvas, "Coins", (1, 1), (-60, -60), (320, 90), pivot=(1, 1))
    coins.comp("Image", color=[0.12, 0.09, 0.02, 0.9])
    coins.comp("Text", text="0", fontSize=50, color=rgba((1, 0.85, 0.3)))
    label(coins, "Caption", "COINS", 22, (1, 0.85, 0.3), anchor=(0.5, 0), pos=(0, -16), box=(200, 30))
    button(canvas, "Back", "BACK", PLAIN, [binding(shop, s, "back")], (0, 1), (150, -80), (220, 90),
                      font=40)
    left = button(canvas, "Left", "<", PLAIN, [binding(shop, s, "PreviousItem")], (0, 0.5), (110, 40), (140, 180),
                  font=90, active=False, key="left", pad="dpad left")
    right = button(canvas, "Right", ">", PLAIN, [binding(shop, s, "NextItem")], (1, 0.5), (-110, 40), (140, 180),
                   font=90, key="right", pad="dpad right")
    # The giant's name on a tab of its own above the stats, readable over any stage.
    hero_name = rect(canvas, "HeroName", (0.5, 0), (0, 322), (560, 84))
    hero_name.comp("Image", color=[0.05, 0.07, 0.12, 0.85], raycastTarget=False)
    hero_name.comp("Text", text=GIANTS[0].name.upper(), fontSize=60, color=rgba(ACCENT))

    info = rect(canvas, "Info", (0.5, 0), (0, 150), (1100, 250))
    info.comp("Image", color=[0.05, 0.07, 0.12, 0.85])
    stats = {}
    for row, (key, caption, color) in enumerate((("Health", "HEALTH", (0.35, 0.9, 0.35)),
                                                 ("Damage", "DAMAGE", (0.95, 0.45, 0.2)),
                                                 ("Sprint", "SPRINT", (0.35, 0.75, 1)))):
        y = 70 - row * 65
        label(info, caption.title() + "Caption", caption, 30, anchor=(0, 0.5), pos=(120, y), box=(200, 50))
        back, fill = bar(info, key, (0, 0.5), (440, y), (440, 40), color)
        stats[key] = fill
    label(info, "Keys", "ARROWS: NEXT GIANT    ENTER: BUY OR PLAY", 24, (0.75, 0.8, 0.9), anchor=(0, 0.5),
          pos=(330, -104), box=(600, 34))
    price_box = rect(info, "Price", (1, 0.5), (-190, 40), (300, 90))
    price_box.comp("Image", color=[0.12, 0.09, 0.02, 0.9])
    price_box.comp("Text", text="SELECT", fontSize=48, color=rgba((1, 0.85, 0.3)))
    lock = label(info, "Lock", "LOCKED", 28, (1, 0.55, 0.5), anchor=(1, 0.5), pos=(-190, 105), box=(300, 40))
    lock.props["active"] = False
    buy = button(info, "Buy", "BUY", (0.95, 0.7, 0.15, 1), [binding(shop, s, "Buy")], (1, 0.5), (-190, -55),
                 (300, 90), font=46, active=False, text_color=(0.15, 0.1, 0), key="return", pad="a")
    play = button(info, "Play", "PLAY", GO, [binding(shop, s, "Play")], (1, 0.5), (-190, -55), (300, 90), font=46,
                  key="return", pad="a")

    short, box = dialog(canvas, "NotEnoughCoins", "NOT ENOUGH COINS", size=(1000, 560))
    label(box, "Text", "Win missions to earn coins, or watch a video for a reward.", 40, pos=(0, 40),
          box=(900, 140))
    button(box, "WatchVideo", "WATCH VIDEO", GO, [binding(shop, s, "WatchVideo")], (0, 0), (260, 110), (420, 100),
           font=42, key="return", pad="a")
    button(box, "Close", "CLOSE", PLAIN, [binding(shop, s, "HideBuy")], (1, 0), (-260, 110), (420, 100), font=42,
           **BACK_KEYS)

    giants = GIANTS
    shop.comp(s, items=[Ref(n) for n in items], Car=[Ref(n) for n in car_list], Animations=DISPLAY_ANIMATIONS,
              Prices=PRICES, price=Ref(price_box), TotalCoins=Ref(coins), BuyButton=Ref(buy), PlayButton=Ref(play),
              PlayerPreference="Score", Buy_canvas=Ref(short), SceneName="Loading_Levels", Lockk=Ref(lock),
              Left_btn=Ref(left), Right_btn=Ref(right), Health=Ref(stats["Health"]), Damage=Ref(stats["Damage"]),
              Sprint=Ref(stats["Sprint"]),
              P_Health=[round(g.health / 150, 2) for g in giants],
              P_Damage=[round(g.strong, 2) for g in giants],
              P_Sprint=[round(g.sprint / 24, 2) for g in giants],
              tornado=[Ref(n) for n in tornadoes], heroName=Ref(hero_name))
    # The scene opens on character 0: its stats, the play button.
    for key, values in (("Health", "P_Health"), ("Damage", "P_Damage"), ("Sprint", "P_Sprint")):
        image = next(fields for kind, fields in stats[key].components if kind == "Image")
        image["fillAmount"] = shop.components[0][1][values][0]
    scene_file(out, "CharacterShop", [cam, sun, stage, heroes, cars, storms, shop, canvas])


# ---------------------------------------------------------------------------
# Level selection


def mission_list(canvas):
    """The missions as a vertical scroll list showing three rows; the selected one is kept in view."""
    view = rect(canvas, "Missions", (0.5, 0.5), (0, -50), (1500, 560))
    rows = (MISSION_COUNT + 4) // 5
    content = rect(view, "Content", (0, 1), (0, 0), (0, rows * 180), pivot=(0.5, 1), anchor_max=(1, 1))
    view.comp("ScrollRect", content=Ref(content))
    view.comp("AutoScrollVertical")
    return content


def list_navigation(canvas, first):
    """Arrows, the d-pad and the stick move a gold frame between the buttons; Return or A presses."""
    frame = rect(canvas, "Selection", (0, 0), (0, 0), (100, 100), pivot=(0, 0), active=False)
    bars = (("Top", (0, 1), (1, 1), (0.5, 1), (0, 6)), ("Bottom", (0, 0), (1, 0), (0.5, 0), (0, 6)),
            ("Left", (0, 0), (0, 1), (0, 0.5), (6, 0)), ("Right", (1, 0), (1, 1), (1, 0.5), (6, 0)))
    for name, low, high, pivot, size in bars:
        bar = rect(frame, name, low, (0, 0), size, pivot=pivot, anchor_max=high)
        bar.comp("Image", color=rgba(ACCENT), raycastTarget=False)
    canvas.comp("MenuNavigation", firstSelected=Ref(first), highlight=Ref(frame))


def build_level_selection(out):
    screen_node = Node("LevelSelection")
    lm = "LevelManager"
    fn = "LevelManagerFunctions"
    canvas = screen()
    title(canvas, "SELECT A MISSION", size=80)
    grid = mission_list(canvas)
    icons, marks = [], []
    for i in range(MISSION_COUNT):
        n = i + 1
        row, col = divmod(i, 5)
        icon = rect(grid, "Mission%d" % n, (0, 1), (150 + col * 300, -90 - row * 180), (240, 150))
        icon.comp("Image", color=rgba((0.22, 0.45, 0.8, 1)))
        icon.comp("Button", onClick=[dict(binding(screen_node, lm, "MadClick"), arg=n)])
        icon.comp("Animation", clip="menu_icon_attention", enabled=False)
        label(icon, "Number", str(n), 64, box=(240, 150))
        # Locked: the number shows dimmed through the cover, the word below it.
        cover = stretch(icon, "Lock")
        cover.comp("Image", color=[0.08, 0.09, 0.12, 0.8])
        label(cover, "Text", "LOCKED", 24, (0.7, 0.72, 0.8), anchor=(0.5, 0), pos=(0, 24), box=(240, 40))
        # Won: a gold strip along the bottom, shown once the mission is won.
        won = rect(icon, "Won", (0.5, 0), (0, 20), (240, 40), active=False)
        won.comp("Image", color=rgba(ACCENT), raycastTarget=False)
        won.comp("Text", text="\u2605 WON", fontSize=26, color=[0.15, 0.1, 0, 1])
        icons.append(icon)
        marks.append(won)
    button(canvas, "Back", "BACK", PLAIN, [binding(screen_node, lm, "Back")], (0, 1), (150, -80), (220, 90), font=40)
    button(canvas, "WatchVideo", "WATCH VIDEO  +COINS", GO, [binding(screen_node, lm, "WatchVideo")], (0.5, 0),
           (-260, 80), (480, 100), font=38)
    # The panel comes after its button, so that it covers the screen's buttons.
    open_panel = []
    button(canvas, "SettingsButton", "SETTINGS", PLAIN, open_panel, (0.5, 0), (260, 80), (480, 100), font=38)
    settings, box = dialog(canvas, "Settings", "PROGRESS", size=(900, 660))
    open_panel.append(dict(binding(screen_node, "PanelSwitch", "open"), arg=Ref(settings)))
    button(box, "Reset", "RESET MISSIONS", WARN, [binding(screen_node, lm, "Reset")], (0.5, 1), (0, -200),
           (640, 95), font=40)
    label(box, "ResetText", "Locks every mission but the first again. Coins and giants stay yours.", 30,
          (0.8, 0.85, 0.95), anchor=(0.5, 1), pos=(0, -290), box=(760, 80))
    # Test tools: shown only in developer runs (--developer).
    tools = rect(box, "Developer", (0.5, 1), (0, -440), (640, 200))
    tools.comp("DeveloperOnly")
    button(tools, "EraseAll", "ERASE ALL PROGRESS", WARN, [binding(screen_node, fn, "ResetLevel")], (0.5, 1),
           (0, -40), (640, 80), font=36)
    button(tools, "OpenNext", "OPEN NEXT MISSION", PLAIN, [binding(screen_node, fn, "NextLevelOpen")], (0.5, 1),
           (0, -140), (640, 80), font=36)
    button(box, "Close", "CLOSE", PLAIN, [dict(binding(screen_node, "PanelSwitch", "close"), arg=Ref(settings))],
           (0.5, 0), (0, 80), (400, 90), font=40, **BACK_KEYS)
    list_navigation(canvas, icons[0])
    sounds = Node("Sounds")
    refused = sounds.child("Locked").comp("AudioSource", clip="locked", volume=0.7)
    screen_node.comp(lm, SceneToNavigate="Loading", MadIcons=[Ref(i) for i in icons], WonMarks=[Ref(m) for m in marks],
                     LockedSound=Ref(refused))
    screen_node.comp(fn)
    screen_node.comp("PanelSwitch")
    scene_file(out, "LevelManager", [screen_node, sounds, canvas])


# ---------------------------------------------------------------------------
# The ad test screen, from the main menu's settings in developer runs: every ad request a button


# Buttons are named after their handlers, never after a persistent object.
AD_TESTS = [
    ("CallInterstitialAd", "INTERSTITIAL", "DemoScript", "CallInterstitialAd"),
    ("CallRewardedAd", "REWARDED VIDEO", "DemoScript", "CallRewardedAd"),
    ("CallRewardedInterstitialAd", "REWARDED INTERSTITIAL", "DemoScript", "CallRewardedInterstitialAd"),
    ("CallVideoAd", "NETWORK 2 VIDEO", "DemoScript", "CallVideoAd"),
    ("CallVideoRewardedAd", "NETWORK 2 REWARDED", "DemoScript", "CallVideoRewardedAd"),
    ("Ads_Implementation", "BOTH IN A ROW", "DemoScript", "Ads_Implementation"),
    ("CallBigBannerAd", "LARGE BANNER", "DemoScript", "CallBigBannerAd"),
    ("HideBigBannerAd", "HIDE LARGE BANNER", "DemoScript", "HideBigBannerAd"),
    ("Toast", "TOAST", "ToastExample", "Toast"),
]


def build_ad_test(out):
    demo = Node("Demo").comp("DemoScript").comp("ToastExample").comp("AdTestLink", SceneName="MainScene")
    top = Node("TopBanner").comp("BannerAd", adUnitId=AD_UNITS["banner"], Appid=AD_APP_ID)
    canvas = screen()
    # The large banner takes the bottom-left corner and the top banner the top
    # centre: the heading above the one and left of the other, the buttons on the right.
    label(canvas, "Title", "AD TEST", 56, ACCENT, anchor=(0, 1), pos=(330, -220), box=(600, 80))
    label(canvas, "Coins", "Rewards add to \"%s\"" % COIN_KEY, 26, (0.8, 0.85, 0.95), anchor=(0, 1),
          pos=(330, -285), box=(600, 44))
    cells = AD_TESTS + [("Back", "BACK", "AdTestLink", "Open")]
    for i, (name, text, component, method) in enumerate(cells):
        row, col = divmod(i, 2)
        button(canvas, name, text, PLAIN, [binding(demo, component, method)], (1, 0.5),
               (-650 + 420 * col, 236 - 118 * row), (380, 100), font=30)
    scene_file(out, "AdTest", [top, demo, canvas])


# ---------------------------------------------------------------------------


def generate(root):
    out = Output(root)
    write_clips(out)
    build_startup(out)
    build_main_menu(out)
    for name in LOADING_TARGETS:
        build_loading(out, name)
    build_shop(out)
    build_level_selection(out)
    build_ad_test(out)
    out.put("scenes/index.json", {"scenes": SCENES})
    out.write()
    return sorted(out.files)


def main(argv):
    return run(argv, __doc__, "tools/make_menus.py", generate)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
