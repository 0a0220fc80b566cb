"""The play buttons' faces: a round button in its action's colour, lit from above over a soft shadow,
with a white glyph, written as PNGs under content/textures/icons/ (the scenes name them "icons/NAME").

Drawn from signed distances (negative inside), so every edge is smooth without supersampling, and
deterministic: `--check` tells whether the committed pictures match and every icon a scene names
is drawn here. Plain Python, no packages.

    python3 tools/icons.py [--check]
"""

import json
import math
import os
import struct
import sys
import zlib

import palette

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "textures", "icons")
SIZE = 128
PIXEL = 1.0 / SIZE


# Shapes in the unit square, +y up, centre (0, 0) at the middle, the face's radius about 0.42.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points, r=0.0):
    """A closed polygon (any winding), its corners rounded by r."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return (-best if inside else best) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def arc(cx, cy, r, width, start, end):
    """Part of a ring from angle `start` to `end` (degrees, counter-clockwise), round ends."""
    a0, a1 = math.radians(start), math.radians(end)
    ends = [capsule(cx + r * math.cos(a), cy + r * math.sin(a), cx + r * math.cos(a), cy + r * math.sin(a), width / 2)
            for a in (a0, a1)]

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        while a < a0:
            a += 2 * math.pi
        if a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(e(x, y) for e in ends)
    return d


def arrow(direction, length=0.46, stem=0.075, head=0.2):
    """A thick arrow through the centre; direction (dx, dy) a unit step."""
    dx, dy = direction
    tipx, tipy = dx * length / 2, dy * length / 2
    tailx, taily = -tipx, -tipy
    px, py = -dy, dx
    basex, basey = tipx - dx * head, tipy - dy * head
    return union(capsule(tailx, taily, basex, basey, stem / 2),
                 polygon([(tipx, tipy), (basex + px * head * 0.85, basey + py * head * 0.85),
                          (basex - px * head * 0.85, basey - py * head * 0.85)], 0.015))


def chevron(cx, cy, dx, dy, size=0.14, width=0.07):
    """An open V pointing (dx, dy)."""
    px, py = -dy, dx
    tip = (cx + dx * size / 2, cy + dy * size / 2)
    a = (cx - dx * size / 2 + px * size, cy - dy * size / 2 + py * size)
    b = (cx - dx * size / 2 - px * size, cy - dy * size / 2 - py * size)
    return union(capsule(a[0], a[1], tip[0], tip[1], width / 2), capsule(b[0], b[1], tip[0], tip[1], width / 2))


def fist():
    knuckles = [box(-0.15 + i * 0.1, 0.09, 0.047, 0.09, 0.042) for i in range(4)]
    palm = box(0.0, -0.08, 0.2, 0.13, 0.07)
    thumb = box(-0.07, -0.03, 0.15, 0.045, 0.045)
    return union(palm, thumb, *knuckles)


def lightning():
    return polygon([(0.06, 0.27), (-0.13, -0.02), (0.0, -0.02), (-0.07, -0.27), (0.14, 0.05), (0.01, 0.05)], 0.012)


def tornado():
    bands = [capsule(-0.2 + 0.03 * i + 0.02 * (i % 2), 0.2 - i * 0.1, 0.2 - 0.07 * i + 0.02 * (i % 2), 0.2 - i * 0.1,
                     0.036) for i in range(5)]
    return union(*bands)


def slam():
    ground = capsule(-0.26, -0.16, 0.26, -0.16, 0.035)
    burst = [capsule(0.0, 0.0, 0.25 * math.cos(math.radians(a)), -0.05 + 0.25 * math.sin(math.radians(a)), 0.03)
             for a in (30, 60, 90, 120, 150)]
    return union(ground, minus(union(*burst), circle(0.0, -0.05, 0.09)), circle(0.0, -0.07, 0.055))


def smash():
    star = []
    for i in range(16):
        a = math.pi / 2 + i * math.pi / 8
        r = 0.27 if i % 2 == 0 else 0.14
        star.append((r * math.cos(a), r * math.sin(a)))
    return minus(polygon(star, 0.01), circle(0, 0, 0.07))


def car():
    body = polygon([(-0.27, -0.06), (-0.27, 0.04), (-0.14, 0.06), (-0.08, 0.16), (0.1, 0.16), (0.17, 0.06),
                    (0.27, 0.04), (0.27, -0.06)], 0.025)
    windows = union(polygon([(-0.07, 0.07), (-0.04, 0.12), (0.0, 0.12), (0.0, 0.07)], 0.005),
                    polygon([(0.03, 0.07), (0.03, 0.12), (0.08, 0.12), (0.12, 0.07)], 0.005))
    wheels = union(circle(-0.15, -0.08, 0.07), circle(0.15, -0.08, 0.07))
    return minus(union(minus(body, windows), wheels), union(circle(-0.15, -0.08, 0.025), circle(0.15, -0.08, 0.025)))


def giant():
    head = box(0.0, 0.12, 0.1, 0.09, 0.04)
    eyes = union(box(-0.045, 0.13, 0.025, 0.013, 0.01), box(0.045, 0.13, 0.025, 0.013, 0.01))
    shoulders = box(0.0, -0.14, 0.26, 0.12, 0.08)
    return minus(union(head, shoulders, polygon([(-0.05, 0.2), (0.0, 0.3), (0.05, 0.2)], 0.01)), eyes)


def wings():
    """A figure rising with its arms up, speed lines under it."""
    body = union(circle(0.0, 0.13, 0.055), capsule(0.0, 0.04, 0.0, -0.1, 0.05),
                 capsule(-0.03, 0.04, -0.14, 0.2, 0.032), capsule(0.03, 0.04, 0.14, 0.2, 0.032))
    lines = union(capsule(-0.12, -0.17, -0.12, -0.25, 0.022), capsule(0.0, -0.17, 0.0, -0.27, 0.022),
                  capsule(0.12, -0.17, 0.12, -0.25, 0.022))
    return union(body, lines)


def roll():
    return union(arc(0, 0, 0.17, 0.075, 60, 360), polygon([(0.2, 0.2), (0.05, 0.24), (0.13, 0.08)], 0.01))


def sprint():
    return union(chevron(-0.09, 0.0, 1, 0, 0.18, 0.075), chevron(0.09, 0.0, 1, 0, 0.18, 0.075))


def speed():
    """Gas: two chevrons pointing ahead (up the screen)."""
    return union(chevron(0.0, -0.09, 0, 1, 0.2, 0.08), chevron(0.0, 0.09, 0, 1, 0.2, 0.08))


def stop():
    """Brake: an eight-sided sign with a bar across it."""
    corners = [(0.27 * math.cos(math.radians(22.5 + 45 * i)), 0.27 * math.sin(math.radians(22.5 + 45 * i)))
               for i in range(8)]
    inner = [(x * 0.72, y * 0.72) for x, y in corners]
    return union(minus(polygon(corners, 0.015), polygon(inner)), box(0.0, 0.0, 0.12, 0.04, 0.02))


def flame():
    outer = polygon([(0.0, 0.28), (0.12, 0.08), (0.15, -0.08), (0.08, -0.2), (-0.08, -0.2), (-0.15, -0.08),
                     (-0.1, 0.06), (-0.05, 0.0)], 0.03)
    inner = polygon([(0.0, 0.06), (0.05, -0.06), (0.02, -0.14), (-0.02, -0.14), (-0.05, -0.06)], 0.01)
    return minus(outer, inner)


def pause_bars():
    return union(box(-0.07, 0.0, 0.04, 0.17, 0.02), box(0.07, 0.0, 0.04, 0.17, 0.02))


# Name, face colour, glyph, and where the glyph's centre sits (a little above the middle: the key
# hint goes under it).
ICONS = [
    ("attack", palette.DANGER, fist()),
    ("smash", palette.HIT, smash()),
    ("jump", palette.SKY, arrow((0, 1))),
    ("roll", palette.PLAIN, roll()),
    ("sprint", palette.GO, sprint()),
    ("fly", palette.SKY_LIGHT, wings()),
    ("fly_up", palette.GO, arrow((0, 1))),
    ("fly_down", palette.WARM, arrow((0, -1))),
    ("slam", palette.WARM, slam()),
    ("bolt", palette.BOLT, lightning()),
    ("tornado", palette.POWER, tornado()),
    ("car", palette.WARM, car()),
    ("giant", palette.SKY, giant()),
    ("gas", palette.GO, speed()),
    ("brake", palette.DANGER, stop()),
    ("nitro", palette.POWER, flame()),
    ("left", palette.PLAIN, arrow((-1, 0))),
    ("right", palette.PLAIN, arrow((1, 0))),
    ("pause", palette.PLAIN, pause_bars()),
]

FACE_R = 0.42
FACE_Y = 0.03
GLYPH_Y = 0.07
GLYPH_SCALE = 0.95


def cover(d):
    return max(0.0, min(1.0, 0.5 - d / PIXEL))


def over(top, under):
    """Straight-alpha `top` over `under`, both (r, g, b, a)."""
    a = top[3] + under[3] * (1 - top[3])
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * top[3] + under[i] * under[3] * (1 - top[3])) / a for i in range(3)) + (a,)


def pixel(x, y, colour, glyph):
    fy = y - FACE_Y
    face_d = math.hypot(x, fy) - FACE_R
    shadow_d = math.hypot(x, y + 0.035) - (FACE_R - 0.02)
    shadow = 0.5 * max(0.0, min(1.0, 1 - shadow_d / 0.08)) ** 2
    out = (0.0, 0.0, 0.0, shadow)
    # Lit from above: lighter at the top, a darker band along the lower rim.
    light = 0.86 + 0.26 * max(-1.0, min(1.0, fy / FACE_R)) * 0.5
    rim = max(0.0, min(1.0, 1 + face_d / 0.035))
    light *= 1 - 0.28 * rim * max(0.0, min(1.0, -fy / 0.15))
    light += 0.18 * rim * max(0.0, min(1.0, fy / 0.15))
    face = tuple(min(1.0, c * light) for c in colour[:3]) + (cover(face_d),)
    out = over(face, out)
    gx, gy = x / GLYPH_SCALE, (y - GLYPH_Y) / GLYPH_SCALE
    g = glyph(gx, gy) * GLYPH_SCALE
    # The glyph's own shadow, then the glyph.
    gs = glyph(gx, gy + 0.02 / GLYPH_SCALE) * GLYPH_SCALE
    out = over(palette.INK[:3] + (0.45 * cover(gs - 0.006) * face[3],), out)
    out = over((1.0, 1.0, 1.0, cover(g) * face[3]), out)
    return out


def render(colour, glyph):
    rows = []
    for j in range(SIZE):
        row = bytearray([0])
        y = 0.5 - (j + 0.5) / SIZE
        for i in range(SIZE):
            x = (i + 0.5) / SIZE - 0.5
            r, g, b, a = pixel(x, y, colour, glyph)
            # Linear colours as the Image takes them, written as they are (the UI draws them unconverted).
            row += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))
        rows.append(bytes(row))
    return png(SIZE, SIZE, b"".join(rows))


def png(w, h, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(argv):
    check = "--check" in argv
    stale = []
    os.makedirs(OUT, exist_ok=True)
    for name, colour, glyph in ICONS:
        data = render(colour, glyph)
        path = os.path.join(OUT, name + ".png")
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        sys.stderr.write("icons: out of date, run python3 tools/icons.py: %s\n" % ", ".join(stale))
        return 1
    if check:
        unknown = sorted(named_by_scenes() - {name for name, _, _ in ICONS})
        if unknown:
            sys.stderr.write("icons: scenes name icons nobody draws: %s\n" % ", ".join(unknown))
            return 1
    return 0


def named_by_scenes():
    """Every "icons/NAME" sprite the content's scenes and prefabs name."""
    names = set()

    def walk(v):
        if isinstance(v, dict):
            sprite = v.get("sprite")
            if isinstance(sprite, str) and sprite.startswith("icons/"):
                names.add(sprite[len("icons/"):])
            for e in v.values():
                walk(e)
        elif isinstance(v, list):
            for e in v:
                walk(e)
    for folder in ("scenes", "prefabs"):
        root = os.path.join(ROOT, "content", folder)
        for name in sorted(os.listdir(root)):
            if name.endswith(".json"):
                with open(os.path.join(root, name)) as f:
                    walk(json.load(f))
    return names


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
