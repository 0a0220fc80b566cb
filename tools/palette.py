"""One palette and one type scale for the head-up display and the menus.

Colours are linear RGB(A) in 0..1, as the Image and Text components take them.
The city stays low in saturation, so the interface owns the strong colours:
a dark navy base, a mid slate, a warm gold for what matters and one colour per
kind of action (go, danger, power).
"""

# Surfaces, dark to light.
INK = (0.03, 0.04, 0.08, 1)         # outlines and shadows under labels
BASE = (0.06, 0.08, 0.14, 1)        # screen backgrounds
PANEL = (0.1, 0.13, 0.22, 1)        # panels and dialogs
PANEL_EDGE = (0.3, 0.38, 0.58, 1)   # a panel's frame
SCRIM = (0, 0, 0, 0.62)             # the dimming under a modal panel
PLATE = (0.06, 0.08, 0.14, 0.92)    # HUD plates over the 3D picture
MAP = (0.1, 0.16, 0.14, 1)          # the minimap's ground, opaque
IDLE = (0.72, 0.72, 0.78, 1)        # a power's face while it recharges
# Tints of the framed panel sprite (its body is a darker share of the tint, its frame the tint).
PANEL_TINT = (0.3, 0.38, 0.6, 0.97)
PANEL_WON = (0.28, 0.58, 0.36, 0.97)
PANEL_LOST = (0.62, 0.26, 0.24, 0.97)

# Text.
TEXT = (1, 1, 1, 1)
TEXT_DIM = (0.72, 0.77, 0.88, 1)
GOLD = (1, 0.85, 0.35, 1)           # titles, coins, the timer, the key
GOLD_LIGHT = (1, 0.93, 0.6, 1)

# Actions.
GO = (0.25, 0.7, 0.3, 1)            # play, buy, continue, gas
PLAIN = (0.28, 0.32, 0.42, 1)       # everything else
DANGER = (0.75, 0.3, 0.2, 1)        # exit, quit, brake
POWER = (0.55, 0.3, 0.85, 1)        # powers and boosts
SKY = (0.25, 0.62, 0.9, 1)          # forms: into the car, into the giant
SKY_LIGHT = (0.45, 0.78, 0.98, 1)   # flight
WARM = (0.95, 0.55, 0.15, 1)        # the slam, the car, diving
HIT = (0.78, 0.18, 0.42, 1)         # the strong attack
BOLT = (0.15, 0.72, 0.92, 1)        # the bolt
HEALTH = (0.35, 0.85, 0.35, 1)
HEALTH_LOW = (0.9, 0.25, 0.2, 1)

# Every label's dark outline and drop shadow (canvas units; the shadow falls down and right).
OUTLINE = 3
SHADOW = (2, -4)
SHADOW_INK = (0, 0, 0, 0.55)

# Type scale, in canvas units (the reference canvas is 1920 x 1080).
TITLE = 96
HEADING = 64
BODY = 40
LABEL = 28
HINT = 22                           # the key under a button's icon, captions
