"""Canvas objects: rectangles, labels, buttons, panels and button bindings; the mission's
head-up display and the menu scenes are made of them.
"""

import palette
from scene_nodes import Ref, rgba

# Every label's dark outline and drop shadow, so it reads over any sky.
HALO = {"outline": palette.OUTLINE, "outlineColor": rgba(palette.INK), "shadow": list(palette.SHADOW),
        "shadowColor": rgba(palette.SHADOW_INK)}
# Wide buttons and plates: a rounded box lit from above, nine-sliced at this border (canvas units);
# its visible edge stands 0.24 of the border inside the rectangle, its shadow below.
PLATE_BORDER = 28


def text_on(node, words, size, color=palette.TEXT, **kw):
    """A Text component with the shared outline and shadow (a keyword overrides them)."""
    fields = dict(HALO)
    fields.update(kw)
    node.comp("Text", text=words, fontSize=size, color=rgba(color), **fields)
    return node


def plate(node, color, border=PLATE_BORDER, **kw):
    """A rounded, shadowed plate behind a HUD readout or a button."""
    node.comp("Image", sprite="@plate", border=border, color=rgba(color), **kw)
    return node


def binding(target, component, method):
    return {"target": Ref(target), "component": component, "method": method}


def rect(parent, name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None,
         active=None, tag=None):
    node = parent.child(name, active=active, tag=tag)
    node.comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor), pivot=list(pivot),
              anchoredPosition=list(pos), sizeDelta=list(size))
    return node


def stretch(parent, name, inset=0, active=None):
    return rect(parent, name, (0, 0), (0, 0), (-2 * inset, -2 * inset), anchor_max=(1, 1), active=active)


def label(parent, name, text, size, color=palette.TEXT, anchor=(0.5, 0.5), pos=(0, 0), box=(600, 80), **kw):
    return text_on(rect(parent, name, anchor, pos, box), text, size, color, **kw)


def icon_face(node, icon, hint, hint_size, **image):
    """A round play button's face: its icon (tools/icons.py draws them), the key hint small under the glyph."""
    node.comp("Image", sprite="icons/" + icon, color=[1, 1, 1, 1], **image)
    if hint:
        text_on(node, hint, hint_size, palette.TEXT, verticalAlignment="bottom", enabled=image.get("enabled", True))


def button(parent, name, text, color, bindings, anchor, pos, size, font=40, active=None, text_color=palette.TEXT,
           key=None, pad=None, icon=None):
    """A clickable button; `key` and `pad` (keyboard and gamepad names) click it too. With `icon`, a round
    face with that icon and `text` as the key hint under it; else a rounded plate with `text` on it."""
    node = rect(parent, name, anchor, pos, size, active=active)
    if icon:
        icon_face(node, icon, text, font)
    else:
        plate(node, color)
        text_on(node, text, font, text_color)
    node.comp("Button", onClick=bindings)
    if key or pad:
        shortcut = {}
        if key:
            shortcut["key"] = key
        if pad:
            shortcut["joystick"] = pad
        node.comp("ButtonShortcut", shortcut=shortcut)
    return node


def screen_button(parent, name, icon, hint, button_name, anchor, pos, size, font=palette.HINT, image_on=True):
    """A held on-screen control: a round face with its icon and the key hint under it."""
    node = rect(parent, name, anchor, pos, size)
    # Shown in the air only: the hint comes and goes with the image.
    icon_face(node, icon, hint, font, **({} if image_on else {"enabled": False}))
    node.comp("ScreenButton", buttonName=button_name)
    return node


# The panels that come with the large banner (bottom left, 788 x 657 units)
# stand right of it: 800 wide fit beside it on a 4:3 screen.
BESIDE_BANNER = (800, 680)


# A panel's frame, nine-sliced: the picture's quarter holds the shadow and the rounded corner, so
# the frame's visible edge stands 0.4 of this inside the panel's rectangle.
PANEL_BORDER = 60


def panel(parent, name, title, color, active=False, beside_banner=False, title_color=palette.GOLD):
    """A modal panel: the dimmed screen, a framed box and its heading; it fades in over 0.2 s of real
    time each time it shows (menus show while the game is paused)."""
    screen = stretch(parent, name, active=active)
    screen.comp("Image", color=rgba(palette.SCRIM))
    screen.comp("CanvasGroup", alpha=1)
    screen.comp("Animation", clip="panel_in", unscaledTime=True)
    if beside_banner:
        box = rect(screen, "Panel", (1, 0.5), (-40, 0), BESIDE_BANNER, pivot=(1, 0.5))
    else:
        box = rect(screen, "Panel", (0.5, 0.5), (0, 0), (980, 720))
    box.comp("Image", sprite="@panel", border=PANEL_BORDER, color=rgba(color))
    width = BESIDE_BANNER[0] if beside_banner else 980
    label(box, "Title", title, palette.HEADING, title_color, anchor=(0.5, 1), pos=(0, -90), box=(width - 80, 110))
    return screen, box
