"""Canvas objects: rectangles, labels, buttons, panels and button bindings; the mission's
head-up display and the menu scenes are made of them.
"""

from scene_nodes import Ref, rgba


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


def label(parent, name, text, size, color=(1, 1, 1), anchor=(0.5, 0.5), pos=(0, 0), box=(600, 80), **kw):
    node = rect(parent, name, anchor, pos, box)
    node.comp("Text", text=text, fontSize=size, color=rgba(color), **kw)
    return node


def button(parent, name, text, color, bindings, anchor, pos, size, font=40, active=None, text_color=(1, 1, 1),
           key=None, pad=None):
    """A clickable button; `key` and `pad` (keyboard and gamepad names) click it too."""
    node = rect(parent, name, anchor, pos, size, active=active)
    node.comp("Image", color=rgba(color))
    node.comp("Text", text=text, fontSize=font, color=rgba(text_color))
    node.comp("Button", onClick=bindings)
    if key or pad:
        shortcut = {}
        if key:
            shortcut["key"] = key
        if pad:
            shortcut["joystick"] = pad
        node.comp("ButtonShortcut", shortcut=shortcut)
    return node


def screen_button(parent, name, text, color, button_name, anchor, pos, size, font=34, image_on=True):
    node = rect(parent, name, anchor, pos, size)
    image = {"color": rgba(color)}
    text_fields = {"text": text, "fontSize": font}
    if not image_on:
        # Shown in the air only: the label comes and goes with the image.
        image["enabled"] = False
        text_fields["enabled"] = False
    node.comp("Image", **image)
    if text:
        node.comp("Text", **text_fields)
    node.comp("ScreenButton", buttonName=button_name)
    return node


# The panels that come with the large banner (bottom left, 788 x 657 units)
# stand right of it: 800 wide fit beside it on a 4:3 screen.
BESIDE_BANNER = (800, 680)


def panel(parent, name, title, color, active=False, beside_banner=False):
    screen = stretch(parent, name, active=active)
    screen.comp("Image", color=[0, 0, 0, 0.62])
    if beside_banner:
        box = rect(screen, "Panel", (1, 0.5), (-40, 0), BESIDE_BANNER, pivot=(1, 0.5))
    else:
        box = rect(screen, "Panel", (0.5, 0.5), (0, 0), (980, 720))
    box.comp("Image", color=rgba(color))
    width = BESIDE_BANNER[0] if beside_banner else 980
    label(box, "Title", title, 72, anchor=(0.5, 1), pos=(0, -90), box=(width - 40, 110))
    return screen, box
