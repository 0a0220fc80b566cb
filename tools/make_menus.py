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
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mission_plan  # noqa: E402
import palette  # noqa: E402
import ui_nodes  # noqa: E402
from city_districts import VIEWS  # noqa: E402
from content_files import CONTENT, Output, run  # noqa: E402
from game_identity import AD_APP_ID, AD_UNITS, COIN_KEY, MISSION_COUNT, PACKAGE_NAME  # noqa: E402
from heroes import GIANTS  # noqa: E402
from make_thumbnails import thumbnail_name  # noqa: E402
from materials import mirror_surface  # noqa: E402
from mission_plan import all_missions  # noqa: E402
from palette import (BASE, BODY, DANGER, GO, GOLD, HEADING, LABEL, PANEL, PANEL_EDGE, PLAIN, PLATE,  # noqa: E402
                     SCRIM, TEXT_DIM, TITLE)
from persistent import persistent_objects  # noqa: E402
from scene_nodes import Node, Ref, ScriptError, mesh, rgba, scene_json  # noqa: E402
from ui_nodes import binding, label, rect, stretch  # noqa: E402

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
STARTUP_SECONDS = 1.25
# Coins per hero: the second one costs about three won missions.
PRICES = [0, 1500, 4000, 7000]
DISPLAY_ANIMATIONS = ["Victory11", "Attack25", "Giant2HandSlamSwing", "SpecialAttackPower"]

# The interface's colours and type sizes are the shared ones (tools/palette.py).
ACCENT = palette.GOLD
# The game's name on the start-up and main screens: a logo, larger than any title.
LOGO = 128
# Esc and the pad's B press a dialog's way out (its close or no button).
BACK_KEYS = {"key": "escape", "pad": "b"}


# ---------------------------------------------------------------------------
# Clips


def write_clips(out):
    fill = lambda path, length: {"length": length, "loop": False, "properties": [
        {"path": path, "component": "Image", "field": "fillAmount", "keys": [[0, 0], [length, 1]]}]}
    out.put("animations/menu_loading_progress.json", fill("", LOADING_SECONDS))
    out.put("animations/menu_first_bar.json", fill("", 2.5))
    # As long as the start-up scene waits before it goes on (loading_handler).
    out.put("animations/menu_startup_bar.json", fill("", STARTUP_SECONDS))
    out.put("animations/menu_icon_attention.json", {"length": 1.0, "loop": True, "tracks": [
        {"path": "", "scale": [[0, [1, 1, 1]], [0.5, [1.15, 1.15, 1]], [1.0, [1, 1, 1]]]}]})


# ---------------------------------------------------------------------------
# Shared pieces


def screen(name="Canvas", order=0, art=False, shade=0.35):
    """A canvas on the plain background, or with `art` on the key art
    (tools/art/keyart.py) under a shade that keeps the text readable, darker
    at the top and the foot where titles and buttons stand."""
    canvas = Node(name)
    canvas.comp("Canvas", sortingOrder=order)
    back = stretch(canvas, "Background")
    if art:
        back.comp("Image", sprite="keyart")
        stretch(canvas, "Shade").comp("Image", color=tint(BASE, shade), raycastTarget=False)
        for band, y, height in (("TopShade", 1, 460), ("FootShade", 0, 340)):
            gradient(canvas, band, y, height)
    else:
        back.comp("Image", color=rgba(BASE))
    return canvas


def gradient(canvas, name, y, height, alpha=0.6):
    """A shade along the top (y = 1) or the foot (y = 0), darkest at the edge:
    one picture of a fading ramp (shade_ramp below), tinted."""
    band = rect(canvas, name, (0, y), (0, 0), (0, height), pivot=(0.5, y), anchor_max=(1, y))
    band.comp("Image", sprite=SHADE_RAMPS[y], color=tint(palette.INK, alpha), raycastTarget=False)
    return band


# The shades' pictures: white, opaque at one edge and clear at the other.
SHADE_RAMPS = {1: "shade_top", 0: "shade_foot"}
RAMP_ROWS = 64


def shade_ramp(dark_at_top):
    """A 2 x RAMP_ROWS PNG whose alpha eases from 255 at one edge to 0 at the other."""
    rows = []
    for i in range(RAMP_ROWS):
        t = i / (RAMP_ROWS - 1)
        a = (1 - t) if dark_at_top else t
        rows.append(b"\x00" + bytes([255, 255, 255, round(255 * a * a)]) * 2)
    header = struct.pack(">IIBBBBB", 2, RAMP_ROWS, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def chunk(kind, data):
    """A PNG chunk: its length, kind, data and check sum."""
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_shade_ramps(root):
    names = []
    for y, name in SHADE_RAMPS.items():
        rel = "textures/%s.png" % name
        os.makedirs(os.path.join(root, "textures"), exist_ok=True)
        with open(os.path.join(root, rel), "wb") as f:
            f.write(shade_ramp(y == 1))
        names.append(rel)
    return names


def tint(color, alpha):
    """A palette colour at another opacity."""
    return [color[0], color[1], color[2], alpha]


# Room for the ads: the top banner takes a strip 841 x 131 units at the top
# centre once an ad screen has asked for it; the large banner 788 x 657 at
# the bottom left while a dialog or loading screen asks for it
# (tests/app/content/LayoutTest.cpp holds every screen to it).
TITLE_Y = -200
# The part of the screen right of the large banner: 800 wide fit on a 4:3 screen.
BESIDE_BANNER_WIDTH = 800
BESIDE_BANNER_X = -(40 + BESIDE_BANNER_WIDTH / 2)
# Panels come in this fast: a short rise (or from the side, beside the
# banner), their shade fading up with them.
SLIDE_SECONDS = 0.2
EDGE = 4


def title(parent, text, y=TITLE_Y, size=TITLE):
    return label(parent, "Title", text, size, ACCENT, anchor=(0.5, 1), pos=(0, y), box=(1600, 130))


def framed(node, color=PANEL_EDGE, width=EDGE):
    """A thin frame along a panel's sides, drawn over its picture and under its contents."""
    sides = (("EdgeTop", (0, 1), (1, 1), (0.5, 1), (0, width)), ("EdgeBottom", (0, 0), (1, 0), (0.5, 0), (0, width)),
             ("EdgeLeft", (0, 0), (0, 1), (0, 0.5), (width, 0)), ("EdgeRight", (1, 0), (1, 1), (1, 0.5), (width, 0)))
    for name, low, high, pivot, size in sides:
        rect(node, name, low, (0, 0), size, pivot=pivot, anchor_max=high).comp(
            "Image", color=rgba(color), raycastTarget=False)
    return node


def panel_box(parent, name, anchor, pos, size, color=PANEL, pivot=(0.5, 0.5), active=None, slide=None,
              edge=PANEL_EDGE):
    """A framed panel; `slide` brings it in from that offset each time it opens."""
    box = rect(parent, name, anchor, pos, size, pivot=pivot, active=active)
    box.comp("Image", color=rgba(color))
    framed(box, edge)
    if slide:
        box.comp("SlideIn", offset=list(slide), seconds=SLIDE_SECONDS)
    return box


def heading(box, text, width, y=-80):
    """A panel's heading and the gold rule under it."""
    label(box, "Title", text, HEADING, ACCENT, anchor=(0.5, 1), pos=(0, y), box=(width - 40, 100))
    rect(box, "Rule", (0.5, 1), (0, y - 58), (min(width - 160, 520), 4)).comp(
        "Image", color=tint(ACCENT, 0.8), raycastTarget=False)


def dialog(parent, name, title_text, size=(980, 600), active=False, beside_banner=False):
    shade = stretch(parent, name, active=active)
    shade.comp("Image", color=rgba(SCRIM))
    shade.comp("SlideIn", offset=[0, 0], seconds=SLIDE_SECONDS, fade=True)
    if beside_banner:
        box = panel_box(shade, "Panel", (1, 0.5), (-40, 0), size, pivot=(1, 0.5), slide=(80, 0))
    else:
        box = panel_box(shade, "Panel", (0.5, 0.5), (0, 0), size, slide=(0, -60))
    heading(box, title_text, size[0])
    return shade, box


def bar(parent, name, anchor, pos, size, color, fill=1.0, clip=None):
    """A bar: its framed back and a filled image named Fill."""
    back = rect(parent, name + "Back", anchor, pos, size)
    back.comp("Image", color=tint(palette.INK, 0.9))
    framed(back, width=2)
    f = stretch(back, "Fill", inset=6)
    f.comp("Image", color=rgba(color), filled=True, fillMethod="horizontal", fillAmount=fill)
    if clip:
        f.comp("Animation", clip=clip)
    return back, f


def button(*args, **kwargs):
    """A menu button, standing up from the screen: a darker lip along its foot
    (the press darkens the rest, as if pushed down to it)."""
    node = ui_nodes.button(*args, **kwargs)
    lip = rect(node, "Lip", (0, 0), (0, 0), (0, 8), pivot=(0.5, 0), anchor_max=(1, 0))
    lip.comp("Image", color=tint(palette.INK, 0.45), raycastTarget=False)
    return node


def scene_file(out, name, roots):
    out.put("scenes/%s.json" % name, scene_json(persistent_objects() + roots))


# ---------------------------------------------------------------------------
# Start-up: a cover, then the main menu, through the instructions on a first run


def build_startup(out):
    """The loader: the game's name over the key art and a bar that fills while
    the game starts (the cover, on for loadingHandle's first seconds)."""
    loader = Node("Loader")
    canvas = screen(art=True, shade=0.2)
    logo(canvas, y=-250)
    cover = stretch(canvas, "Cover", active=False)
    label(cover, "Loading", "LOADING", LABEL, TEXT_DIM, anchor=(0.5, 0), pos=(-380, 196), box=(240, 44),
          horizontalAlignment="left")
    bar(cover, "Progress", (0.5, 0), (0, 150), (1000, 40), ACCENT, fill=0, clip="menu_startup_bar")
    label(cover, "Studio", "A GIANT STEPS GAME", LABEL, TEXT_DIM, anchor=(0.5, 0), pos=(0, 70), box=(800, 44))
    shade, box = dialog(canvas, "Instructions", "HOW TO PLAY", size=(1400, 780))
    label(box, "Goal", "Choose a giant, pick a mission, and defeat the enemies before the clock runs out. "
                       "Some missions hide a key: find it. Defeated enemies pay coins; coins buy more giants.",
          BODY, palette.GOLD_LIGHT, pos=(0, 165), box=(1300, 200))
    label(box, "Keys", "Move W A S D   Look: right mouse button   Jump Space\n"
                       "Hit E   Smash R   Roll Q   Run Left Shift\n"
                       "Fly: jump, then X (Space climbs, Left Shift dives)\n"
                       "Powers and the car: the buttons on the right",
          BODY, palette.TEXT, pos=(0, -70), box=(1300, 220))
    button(box, "Ok", "OK", GO, [binding(loader, "loading_handler", "ok")], (0.5, 0), (0, 110), (360, 110),
           font=HEADING)
    loader.comp("loading_handler", instruction=Ref(shade))
    loader.comp("loadingHandle", BG_loading=Ref(cover))
    scene_file(out, "Startup", [loader, canvas])


def logo(canvas, y):
    """The game's name, a gold rule and the line under it."""
    label(canvas, "Title", "SKYLINE GIANTS", LOGO, ACCENT, anchor=(0.5, 1), pos=(0, y), box=(1700, 160))
    rect(canvas, "Rule", (0.5, 1), (0, y - 92), (760, 6)).comp("Image", color=tint(ACCENT, 0.85),
                                                              raycastTarget=False)
    label(canvas, "Tagline", "FOUR GIANTS. ONE CITY. NO TIME TO LOSE.", BODY, palette.TEXT, anchor=(0.5, 1),
          pos=(0, y - 140), box=(1400, 60))


# ---------------------------------------------------------------------------
# Main menu


def build_main_menu(out):
    menu = Node("Menu")
    h = "Handling"
    canvas = screen(art=True, shade=0.15)
    logo(canvas, y=TITLE_Y - 25)
    # The heroes of the key art stand in the middle: the buttons keep to its foot and a corner.
    buttons = stretch(canvas, "Buttons")
    buttons.comp("SlideIn", offset=[0, -90], seconds=0.25)
    button(buttons, "Play", "PLAY", GO, [binding(menu, h, "play")], (0.5, 0), (0, 150), (480, 130), font=HEADING)
    button(buttons, "Settings", "SETTINGS", PLAIN, [binding(menu, h, "slider_on")], (0.5, 0), (-560, 150),
           (380, 100), font=BODY)
    button(buttons, "MoreGames", "MORE GAMES", PLAIN, [binding(menu, h, "moreapps")], (0.5, 0), (560, 150),
           (380, 100), font=BODY)
    button(buttons, "Exit", "EXIT", DANGER, [binding(menu, h, "rate_exit")], (0, 1), (150, -80), (220, 90),
           font=BODY)

    promo, short, promo_list = promotion(canvas, menu)
    offline, offline_panel = offline_promotion(canvas)

    # First visit of a run: a bar fills along the foot, then goes.
    bar_back, bar_fill = bar(canvas, "LoadingBar", (0.5, 0), (0, 44), (900, 28), ACCENT, fill=0,
                             clip="menu_first_bar")

    settings, box = dialog(canvas, "Slider_pannel", "SETTINGS", size=(1000, 700))
    label(box, "MusicCaption", "MUSIC", BODY, pos=(-330, 140), box=(260, 60))
    volume = rect(box, "Volume", (0.5, 0.5), (90, 140), (560, 44))
    volume.comp("Image", color=rgba(palette.INK))
    vfill = rect(volume, "Fill", (0, 0), (0, 0), (0, 0), anchor_max=(0.6, 1))
    vfill.comp("Image", color=rgba(palette.SKY))
    knob = rect(volume, "Handle", (0.6, 0.5), (0, 0), (40, 72))
    knob.comp("Image", color=rgba(palette.TEXT))
    volume.comp("Slider", minValue=0, maxValue=1, value=0.6, fillRect=Ref(vfill), handleRect=Ref(knob))
    label(box, "SoundCaption", "SOUND", BODY, pos=(-330, 10), box=(260, 60))
    sound = rect(box, "Sound", (0.5, 0.5), (90, 10), (300, 100))
    sound.comp("Image", color=rgba(PLAIN))
    sound.comp("Button", onClick=[binding(menu, h, "VolumeHandler")])
    on = label(sound, "VolumeOn", "ON", BODY, palette.HEALTH, box=(300, 100))
    off = label(sound, "VolumeOff", "OFF", BODY, palette.HEALTH_LOW, box=(300, 100))
    off.props["active"] = False
    menu.comp("AdTestLink", SceneName="AdTest")
    # A test tool: shown only in developer runs (--developer).
    ad_test = button(box, "AdTest", "AD TEST", PLAIN, [binding(menu, "AdTestLink", "Open")], (0, 0), (140, 60),
                     (220, 70), font=LABEL)
    ad_test.comp("DeveloperOnly")
    button(box, "Close", "CLOSE", PLAIN, [binding(menu, h, "slider_off")], (0.5, 0), (0, 90), (420, 100), font=BODY,
           **BACK_KEYS)

    # The rating dialog's parts come in one after another (exit_setting).
    rate = stretch(canvas, "RateDialog", active=False)
    rate.comp("Image", color=rgba(SCRIM))
    rate.comp("SlideIn", offset=[0, 0], seconds=SLIDE_SECONDS, fade=True)
    # Beside the large banner, which comes up with it.
    box = panel_box(rate, "Panel", (1, 0.5), (-40, 0), (BESIDE_BANNER_WIDTH, 620), pivot=(1, 0.5), active=False,
                    slide=(80, 0))
    prompt = label(box, "RateUs", "ENJOYING SKYLINE GIANTS?", 52, ACCENT, anchor=(0.5, 1), pos=(0, -100),
                   box=(760, 100))
    text = label(box, "RateText", "Rate us in the store before you go: it helps a lot.", BODY, pos=(0, 40),
                 box=(720, 140))
    choice = rect(box, "Buttons", (0.5, 0), (0, 120), (760, 110), active=False)
    button(choice, "Yes", "RATE NOW", GO, [binding(menu, h, "rate_yes")], (0, 0.5), (190, 0), (360, 100), font=BODY)
    button(choice, "No", "NO, THANKS", PLAIN, [binding(menu, h, "rate_no_exit")], (1, 0.5), (-190, 0), (360, 100),
           font=BODY, **BACK_KEYS)
    for hidden in (prompt, text):
        hidden.props["active"] = False
    rate.comp("exit_setting", BG=Ref(box), rate_us=Ref(prompt), rate_us_text=Ref(text), btn_s=Ref(choice))

    leave, box = dialog(canvas, "ExitDialog", "LEAVE THE GAME?", size=(BESIDE_BANNER_WIDTH, 520), beside_banner=True)
    label(box, "Text", "The city will wait for you.", BODY, pos=(0, 30), box=(720, 100))
    button(box, "Yes", "QUIT", DANGER, [binding(menu, h, "exit_yes")], (0, 0), (200, 110), (340, 100),
           font=BODY)
    button(box, "No", "STAY", GO, [binding(menu, h, "exit_no")], (1, 0), (-200, 110), (340, 100), font=BODY,
           **BACK_KEYS)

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
    label(promo, "Caption", "MORE GAMES", BODY, ACCENT, anchor=(0.5, 1), pos=(-30, -50), box=(340, 60))
    view = rect(promo, "View", (0.5, 1), (0, -100), (PROMO_ENTRY[0], 580), pivot=(0.5, 1))
    view.comp("Image", color=rgba(BASE))
    step = PROMO_ENTRY[1] + PROMO_ENTRY_GAP
    content = rect(view, "Content", (0.5, 1), (0, 0), (PROMO_ENTRY[0], step), pivot=(0.5, 1))
    view.comp("ScrollRect", content=Ref(content), vertical=True, horizontal=False)
    # The entry the list copies: the game's wide picture, tapped to open its page.
    template = rect(promo, "Entry", (0.5, 1), (0, -PROMO_ENTRY_GAP / 2), PROMO_ENTRY, pivot=(0.5, 1), active=False)
    template.comp("Image", color=rgba(PLAIN))
    template.comp("Button", onClick=[])
    button(promo, "Close", "X", DANGER, [binding(menu, "Handling", "hide_CP_Pannel")], (1, 1), (-45, -45), (70, 70),
           font=BODY)
    promo_list = Node("PromotionList")
    promo_list.comp("JsonScrollHandler", enabled=False, ScrollViewContent=Ref(content), Button_instantiate=Ref(template),
                    CP_Panel=Ref(promo), entryStep=[0, -step])

    short = rect(canvas, "CPShort", (0, 0.5), (60, -40), (320, 420), pivot=(0, 0.5), active=False)
    short.comp("Image", color=rgba(PANEL))
    label(short, "Caption", "OUR NEW GAMES", LABEL, ACCENT, anchor=(0.5, 1), pos=(0, -45), box=(300, 50))
    icon = rect(short, "CPButton", (0.5, 0.5), (0, -5), (230, 230), tag="CPButton")
    icon.comp("Image", color=rgba(PLAIN))
    icon.comp("Button", onClick=[binding(icon, "JsonConvert", "CrossPromotionClick")])
    icon.comp("JsonConvert")
    label(short, "Play", "TAP TO PLAY", LABEL, TEXT_DIM, anchor=(0.5, 0), pos=(0, 45), box=(300, 50))
    return promo, short, promo_list


def offline_promotion(canvas):
    """The fallback list's compact promotion, in the catalog's place when the
    catalog cannot be had: its own button (tagged "CPButton" like the
    catalog's, which is off whenever this one shows), on with its first picture."""
    offline = Node("OfflinePromotion")
    panel = rect(canvas, "CPOffline", (0, 0.5), (60, -40), (320, 420), pivot=(0, 0.5), active=False)
    panel.comp("Image", color=rgba(PANEL))
    label(panel, "Caption", "OUR NEW GAMES", LABEL, ACCENT, anchor=(0.5, 1), pos=(0, -45), box=(300, 50))
    icon = rect(panel, "CPButton", (0.5, 0.5), (0, -5), (230, 230), tag="CPButton")
    icon.comp("Image", color=rgba(PLAIN))
    icon.comp("Button", onClick=[binding(offline, "JsonOffline", "CrossPromotionClick")])
    label(panel, "Play", "TAP TO PLAY", LABEL, TEXT_DIM, anchor=(0.5, 0), pos=(0, 45), box=(300, 50))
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
    canvas = screen(art=True, shade=0.2)
    briefed = name == "Loading"
    label(canvas, "Title", "LOADING", TITLE, ACCENT, anchor=(1, 1), pos=(BESIDE_BANNER_X, TITLE_Y),
          box=(BESIDE_BANNER_WIDTH, 130))
    rect(canvas, "Rule", (1, 1), (BESIDE_BANNER_X, TITLE_Y - 75), (520, 6)).comp(
        "Image", color=tint(ACCENT, 0.85), raycastTarget=False)
    back, fill = bar(canvas, "Progress", (1, 0), (BESIDE_BANNER_X, 120), (BESIDE_BANNER_WIDTH, 40), ACCENT,
                     fill=0, clip="menu_loading_progress")
    roots = [loader, canvas]
    if briefed:
        sounds = Node("Sounds")
        tick = sounds.child("Tick").comp("AudioSource", clip="tick", volume=0.5)
        # Between the title's rule and the bar on the shortest screen (966 units tall at 20:9).
        brief = panel_box(canvas, "Briefing", (1, 0.5), (BESIDE_BANNER_X, -40), (BESIDE_BANNER_WIDTH, 460),
                          color=PLATE, slide=(80, 0))
        label(brief, "Caption", "MISSION BRIEFING", BODY, ACCENT, anchor=(0.5, 1), pos=(0, -45), box=(760, 60))
        # The briefing types into the first label on its own object.
        typed = label(brief, "Text", "", BODY, palette.TEXT, pos=(0, -40), box=(740, 350),
                      horizontalAlignment="left", verticalAlignment="top")
        typed.comp("MissonStatements", missionStatements=briefings(), letterPause=LETTER_PAUSE, textcomp=Ref(typed),
                   tik=Ref(tick))
        roots.insert(0, sounds)
    else:
        tip = panel_box(canvas, "TipPlate", (1, 0.5), (BESIDE_BANNER_X, 0), (BESIDE_BANNER_WIDTH, 140), color=PLATE,
                        slide=(80, 0))
        label(tip, "Tip", {"Loading_Characters": "The giants are waking up...",
                           "Loading_Levels": "Back to the map of the city...",
                           "Loading_mm": "Heading home..."}[name], BODY, palette.TEXT,
              box=(BESIDE_BANNER_WIDTH - 40, 80))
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


# The stage's lights: a warm key from the front left that casts the shadow,
# a cool fill from the right and a rim from behind that outlines the giant
# against the dark.
STAGE_LIGHTS = (
    ("KeyLight", (38, 35, 0), (1, 0.94, 0.84), 1.1, "soft"),
    ("FillLight", (18, -55, 0), (0.62, 0.72, 1), 0.4, "none"),
    ("RimLight", (28, 180, 0), (0.75, 0.85, 1), 0.9, "none"),
)
PEDESTAL_TOP = 1.2


def stage_lights():
    nodes = []
    for name, rotation, color, intensity, shadows in STAGE_LIGHTS:
        node = Node(name, rotation=list(rotation))
        node.comp("Light", color=rgba(color), intensity=intensity, shadows=shadows,
                  **({"shadowStrength": 0.55} if shadows != "none" else {}))
        nodes.append(node)
    return nodes


def pedestal(stage):
    """The giant's pedestal: a dark drum with a gold band under its lip."""
    mesh(stage, "Pedestal", "cylinder", (0, PEDESTAL_TOP / 2, 0), (20, PEDESTAL_TOP, 20), (0.2, 0.22, 0.3))
    mesh(stage, "Band", "cylinder", (0, PEDESTAL_TOP - 0.35, 0), (20.6, 0.3, 20.6), material="glow_gold",
         shadows=False)
    mesh(stage, "Top", "cylinder", (0, PEDESTAL_TOP + 0.02, 0), (18.5, 0.04, 18.5), (0.3, 0.33, 0.42),
         shadows=False)


def build_shop(out):
    shop = Node("Shop")
    s = "inapppurchase"
    cam = Node("Camera", position=[0, 15, -74], rotation=[7, 0, 0])
    cam.comp("Camera", fieldOfView=45, nearClipPlane=0.5, farClipPlane=500, clearFlags="color",
             backgroundColor=rgba(BASE))
    lights = stage_lights()
    stage = Node("Stage")
    mesh(stage, "Floor", "cylinder", (0, -0.25, 6), (90, 0.5, 40), (0.16, 0.18, 0.24))
    polished_floor(stage)
    pedestal(stage)
    heroes = Node("Heroes")
    cars = Node("Cars")
    storms = Node("Tornadoes")
    items, car_list, tornadoes = [], [], []
    for i, g in enumerate(GIANTS):
        items.append(display_model(heroes, "heroes", g, g.name, (0, PEDESTAL_TOP, 0), (0, 180, 0), 1, i == 0))
        car_list.append(display_model(cars, "cars", g, g.name + "Car", (-26, 0, 8), (0, 140, 0), 0.9, i == 0))
        tornadoes.append(display_model(storms, "tornadoes", g, g.name + "Tornado", (26, 0, 10), (0, 0, 0), 0.55,
                                       False))

    canvas = Node("Canvas")
    canvas.comp("Canvas", sortingOrder=0)
    # Left of the giant, whose victory pose reaches the top of the screen.
    label(canvas, "Title", "CHOOSE YOUR GIANT", HEADING, ACCENT, anchor=(0, 1), pos=(420, TITLE_Y), box=(720, 100),
          horizontalAlignment="left")
    coins = panel_box(canvas, "Coins", (1, 1), (-60, -60), (320, 96), color=tint(palette.INK, 0.85), pivot=(1, 1),
                      edge=GOLD)
    coins.comp("Text", text="0", fontSize=HEADING - 12, color=rgba(GOLD))
    label(coins, "Caption", "COINS", LABEL - 6, GOLD, anchor=(0.5, 0), pos=(0, -18), box=(200, 30))
    button(canvas, "Back", "BACK", PLAIN, [binding(shop, s, "back")], (0, 1), (150, -80), (220, 90), font=BODY)
    left = button(canvas, "Left", "<", PLAIN, [binding(shop, s, "PreviousItem")], (0, 0.5), (110, 40), (140, 180),
                  font=TITLE, active=False, key="left", pad="dpad left")
    right = button(canvas, "Right", ">", PLAIN, [binding(shop, s, "NextItem")], (1, 0.5), (-110, 40), (140, 180),
                   font=TITLE, key="right", pad="dpad right")
    # The giant's plate under the pedestal: its name, its price, and a tag while it is not yours.
    plate = panel_box(canvas, "NamePlate", (0.5, 0), (0, 345), (620, 130), color=PLATE, edge=GOLD)
    price_box = rect(plate, "Price", (0.5, 0), (0, 30), (400, 44))
    price_box.comp("Text", text="SELECT", fontSize=BODY - 4, color=rgba(palette.GOLD_LIGHT))
    lock = rect(plate, "Lock", (1, 1), (-16, 0), (170, 40), pivot=(1, 0.5), active=False)
    lock.comp("Image", color=rgba(DANGER), raycastTarget=False)
    lock.comp("Text", text="LOCKED", fontSize=LABEL - 4, color=rgba(palette.TEXT))
    hero_name = rect(canvas, "HeroName", (0.5, 0), (0, 367), (600, 70))
    hero_name.comp("Text", text=GIANTS[0].name.upper(), fontSize=HEADING, color=rgba(GOLD))

    info = panel_box(canvas, "Info", (0.5, 0), (0, 150), (1100, 260), color=PLATE, slide=(0, -60))
    stats = {}
    for row, (key, caption, color) in enumerate((("Health", "HEALTH", palette.HEALTH),
                                                 ("Damage", "DAMAGE", DANGER),
                                                 ("Sprint", "SPRINT", palette.SKY))):
        y = 75 - row * 62
        label(info, caption.title() + "Caption", caption, LABEL, anchor=(0, 0.5), pos=(120, y), box=(200, 50))
        back, fill = bar(info, key, (0, 0.5), (440, y), (440, 36), color)
        stats[key] = fill
    label(info, "Keys", "ARROWS: NEXT GIANT    ENTER: BUY OR PLAY", LABEL - 4, TEXT_DIM, anchor=(0, 0.5),
          pos=(400, -104), box=(720, 34))
    buy = button(info, "Buy", "BUY", GOLD, [binding(shop, s, "Buy")], (1, 0.5), (-190, 10), (300, 120),
                 font=HEADING - 8, active=False, text_color=palette.INK, key="return", pad="a")
    play = button(info, "Play", "PLAY", GO, [binding(shop, s, "Play")], (1, 0.5), (-190, 10), (300, 120),
                  font=HEADING - 8, key="return", pad="a")

    short, box = dialog(canvas, "NotEnoughCoins", "NOT ENOUGH COINS", size=(1000, 560))
    label(box, "Text", "Win missions to earn coins, or watch a video for a reward.", BODY, pos=(0, 40),
          box=(900, 140))
    button(box, "WatchVideo", "WATCH VIDEO", GO, [binding(shop, s, "WatchVideo")], (0, 0), (260, 110), (420, 100),
           font=BODY, key="return", pad="a")
    button(box, "Close", "CLOSE", PLAIN, [binding(shop, s, "HideBuy")], (1, 0), (-260, 110), (420, 100), font=BODY,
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
    scene_file(out, "CharacterShop", [cam] + lights + [stage, heroes, cars, storms, shop, canvas])


# ---------------------------------------------------------------------------
# Level selection


def mission_list(canvas):
    """The missions as a vertical scroll list showing three rows; the selected one is kept in view."""
    view = rect(canvas, "Missions", (0.5, 0.5), (0, -62), (1500, 545))
    rows = (MISSION_COUNT + 4) // 5
    content = rect(view, "Content", (0, 1), (0, 0), (0, rows * 180), pivot=(0.5, 1), anchor_max=(1, 1))
    view.comp("ScrollRect", content=Ref(content))
    view.comp("AutoScrollVertical")
    return content


def list_navigation(canvas, first):
    """Arrows, the d-pad and the stick move a white frame between the buttons (won
    missions wear a gold one); Return or A presses."""
    frame = rect(canvas, "Selection", (0, 0), (0, 0), (100, 100), pivot=(0, 0), active=False)
    bars = (("Top", (0, 1), (1, 1), (0.5, 1), (0, 6)), ("Bottom", (0, 0), (1, 0), (0.5, 0), (0, 6)),
            ("Left", (0, 0), (0, 1), (0, 0.5), (6, 0)), ("Right", (1, 0), (1, 1), (1, 0.5), (6, 0)))
    for name, low, high, pivot, size in bars:
        bar = rect(frame, name, low, (0, 0), size, pivot=pivot, anchor_max=high)
        bar.comp("Image", color=rgba(palette.TEXT), raycastTarget=False)
    canvas.comp("MenuNavigation", firstSelected=Ref(first), highlight=Ref(frame))


# A mission's tile: its district's picture at the picture's own size.
TILE = (256, 144)
DISTRICT_NAMES = {"downtown": "DOWNTOWN", "park": "THE PARK", "highway": "INTERCHANGE", "harbour": "HARBOUR",
                  "prison": "PRISON", "industrial": "THE WORKS", "rooftops": "ROOFTOPS"}
assert set(DISTRICT_NAMES) == set(VIEWS), "a district without a name on its tiles, or a name without a district"


def district_picture(district):
    """The tile picture's texture name; its file must be committed (make thumbnails writes it)."""
    name = thumbnail_name(district)
    path = os.path.join(CONTENT, "textures", name + ".jpg")
    if not os.path.exists(path):
        raise ScriptError("tools/make_menus.py: no picture of the %s for its mission tiles: %s is missing "
                          "(make thumbnails renders it)" % (district, os.path.relpath(path, os.path.dirname(CONTENT))))
    return name


def padlock(cover):
    """A padlock drawn in rectangles: a body and the three sides of its shackle."""
    lock = rect(cover, "Padlock", (0.5, 0.5), (0, 14), (56, 64))
    parts = (("Body", (0, -12), (56, 40)), ("ShackleLeft", (-19, 16), (7, 24)), ("ShackleRight", (19, 16), (7, 24)),
             ("ShackleTop", (0, 28), (45, 7)))
    for name, pos, size in parts:
        rect(lock, name, (0.5, 0.5), pos, size).comp("Image", color=rgba(TEXT_DIM), raycastTarget=False)


def build_level_selection(out):
    screen_node = Node("LevelSelection")
    lm = "LevelManager"
    fn = "LevelManagerFunctions"
    canvas = screen(art=True, shade=0.78)
    title(canvas, "SELECT A MISSION")
    grid = mission_list(canvas)
    icons, marks = [], []
    for i, m in enumerate(all_missions()):
        n = i + 1
        row, col = divmod(i, 5)
        icon = rect(grid, "Mission%d" % n, (0, 1), (150 + col * 300, -90 - row * 180), TILE)
        # The district's picture (tools/make_thumbnails.py), drawn darker while pressed.
        icon.comp("Image", sprite=district_picture(m.district))
        icon.comp("Button", onClick=[dict(binding(screen_node, lm, "MadClick"), arg=n)])
        icon.comp("Animation", clip="menu_icon_attention", enabled=False)
        face = stretch(icon, "Face")
        badge = rect(face, "Number", (0, 1), (40, -30), (72, 52))
        badge.comp("Image", color=tint(palette.INK, 0.85), raycastTarget=False)
        badge.comp("Text", text=str(n), fontSize=BODY, color=rgba(palette.TEXT))
        strip = rect(face, "Place", (0, 0), (0, 0), (0, 38), pivot=(0.5, 0), anchor_max=(1, 0))
        strip.comp("Image", color=tint(palette.INK, 0.72), raycastTarget=False)
        strip.comp("Text", text=DISTRICT_NAMES[m.district], fontSize=LABEL - 4, color=rgba(palette.TEXT))
        # Locked (the icon's second child): the picture dark under a padlock.
        cover = stretch(icon, "Lock")
        cover.comp("Image", color=tint(palette.INK, 0.84))
        padlock(cover)
        word = rect(cover, "Text", (0, 0), (0, 0), (0, 38), pivot=(0.5, 0), anchor_max=(1, 0))
        word.comp("Image", color=rgba(palette.INK), raycastTarget=False)
        word.comp("Text", text="LOCKED", fontSize=LABEL - 4, color=rgba(TEXT_DIM))
        # Won: a gold frame and a check, shown once the mission is won.
        won = stretch(icon, "Won", active=False)
        framed(won, GOLD, width=5)
        check = rect(won, "Check", (1, 1), (-30, -28), (52, 48))
        check.comp("Image", color=rgba(GO), raycastTarget=False)
        check.comp("Text", text="\u2713", fontSize=BODY, color=rgba(palette.TEXT))
        icons.append(icon)
        marks.append(won)
    button(canvas, "Back", "BACK", PLAIN, [binding(screen_node, lm, "Back")], (0, 1), (150, -80), (220, 90), font=BODY)
    button(canvas, "WatchVideo", "WATCH VIDEO  +COINS", GO, [binding(screen_node, lm, "WatchVideo")], (0.5, 0),
           (-280, 80), (520, 100), font=BODY - 4)
    # The panel comes after its button, so that it covers the screen's buttons.
    open_panel = []
    button(canvas, "SettingsButton", "SETTINGS", PLAIN, open_panel, (0.5, 0), (280, 80), (520, 100), font=BODY - 4)
    settings, box = dialog(canvas, "Settings", "PROGRESS", size=(900, 660))
    open_panel.append(dict(binding(screen_node, "PanelSwitch", "open"), arg=Ref(settings)))
    button(box, "Reset", "RESET MISSIONS", DANGER, [binding(screen_node, lm, "Reset")], (0.5, 1), (0, -200),
           (640, 95), font=BODY)
    label(box, "ResetText", "Locks every mission but the first again. Coins and giants stay yours.", LABEL,
          TEXT_DIM, anchor=(0.5, 1), pos=(0, -290), box=(760, 80))
    # Test tools: shown only in developer runs (--developer).
    tools = rect(box, "Developer", (0.5, 1), (0, -440), (640, 200))
    tools.comp("DeveloperOnly")
    button(tools, "EraseAll", "ERASE ALL PROGRESS", DANGER, [binding(screen_node, fn, "ResetLevel")], (0.5, 1),
           (0, -40), (640, 80), font=BODY - 4)
    button(tools, "OpenNext", "OPEN NEXT MISSION", PLAIN, [binding(screen_node, fn, "NextLevelOpen")], (0.5, 1),
           (0, -140), (640, 80), font=BODY - 4)
    button(box, "Close", "CLOSE", PLAIN, [dict(binding(screen_node, "PanelSwitch", "close"), arg=Ref(settings))],
           (0.5, 0), (0, 80), (400, 90), font=BODY, **BACK_KEYS)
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
    label(canvas, "Title", "AD TEST", HEADING, ACCENT, anchor=(0, 1), pos=(330, -220), box=(600, 80))
    label(canvas, "Coins", "Rewards add to \"%s\"" % COIN_KEY, LABEL, TEXT_DIM, anchor=(0, 1),
          pos=(330, -285), box=(600, 44))
    cells = AD_TESTS + [("Back", "BACK", "AdTestLink", "Open")]
    for i, (name, text, component, method) in enumerate(cells):
        row, col = divmod(i, 2)
        button(canvas, name, text, PLAIN, [binding(demo, component, method)], (1, 0.5),
               (-650 + 420 * col, 236 - 118 * row), (380, 100), font=LABEL)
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
    return sorted(list(out.files) + write_shade_ramps(root))


def main(argv):
    return run(argv, __doc__, "tools/make_menus.py", generate)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
