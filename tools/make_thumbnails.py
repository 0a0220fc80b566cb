#!/usr/bin/env python3
"""Renders the mission tiles' pictures from the game's own city: one per
district, content/textures/district_<name>.jpg (256 x 144), for the level
selection.

    tools/make_thumbnails.py GAME    GAME: a built game, e.g. build/release/src/app/game

Each picture is a headless run of the game over a scene of its own, made
here in a temporary content folder: the mission scene's city and lights and
a camera at the district's view (city_districts.VIEWS). Blender scales the
larger frame down into the JPEG. `make thumbnails` runs it; commit what it writes.
"""

import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from city_districts import VIEWS  # noqa: E402
from content_files import CONTENT  # noqa: E402

SIZE = (256, 144)
# Rendered at twice the size and scaled down, for smooth edges.
RENDER_SCALE = 2
FROM_MISSION = ("Sun", "FillLight", "City")
BLENDER_SCALE = """
import sys, bpy
png, jpg, w, h = sys.argv[sys.argv.index("--") + 1:]
scene = bpy.context.scene
# The game's picture as it is: no film curve over it.
scene.view_settings.view_transform = "Standard"
scene.render.image_settings.file_format = "JPEG"
scene.render.image_settings.quality = 82
image = bpy.data.images.load(png)
image.scale(int(w), int(h))
image.save_render(jpg, scene=scene)
"""


def thumbnail_name(district):
    return "district_" + district


def look_rotation(eye, target):
    """Euler degrees (pitch down, yaw from +Z toward +X) that point a camera at `target`."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def district_scene(mission, district):
    eye, target = VIEWS[district]
    objects = [o for o in mission["objects"] if o["name"] in FROM_MISSION]
    missing = set(FROM_MISSION) - {o["name"] for o in objects}
    if missing:
        raise SystemExit("make_thumbnails: the mission scene has no %s" % ", ".join(sorted(missing)))
    rig = next(o for o in mission["objects"] if o["name"] == "CameraRig")
    kept = [c for c in rig["components"] if c["type"] in ("Camera", "Skybox")]
    objects.append({"name": "Camera", "position": list(eye), "rotation": look_rotation(eye, target),
                    "components": kept})
    return {"objects": objects}


def content_copy(root, mission):
    """A content folder whose scenes are the districts' views; the rest links to content/."""
    for entry in os.listdir(CONTENT):
        if entry != "scenes":
            os.symlink(os.path.join(CONTENT, entry), os.path.join(root, entry))
    scenes = os.path.join(root, "scenes")
    os.mkdir(scenes)
    names = []
    for district in sorted(VIEWS):
        name = "Thumbnail_" + district
        with open(os.path.join(scenes, name + ".json"), "w") as f:
            json.dump(district_scene(mission, district), f)
        names.append(name)
    with open(os.path.join(scenes, "index.json"), "w") as f:
        json.dump({"scenes": names}, f)


def main(argv):
    if len(argv) != 1 or argv[0] in ("-h", "--help"):
        print(__doc__)
        return 0 if argv and argv[0] in ("-h", "--help") else 2
    game = os.path.abspath(argv[0])
    with open(os.path.join(CONTENT, "scenes", "Mission.json")) as f:
        mission = json.load(f)
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "content")
        os.mkdir(root)
        content_copy(root, mission)
        for district in sorted(VIEWS):
            png = os.path.join(tmp, district + ".png")
            size = "%dx%d" % (SIZE[0] * RENDER_SCALE, SIZE[1] * RENDER_SCALE)
            subprocess.run([game, "--headless", "--content", root, "--scene", "Thumbnail_" + district, "--size", size,
                            "--seconds", "0.1", "--ads", "none", "--prefs", os.path.join(tmp, "prefs.json"),
                            "--screenshot", png], check=True, stdout=subprocess.DEVNULL)
            jpg = os.path.join(CONTENT, "textures", thumbnail_name(district) + ".jpg")
            subprocess.run(["blender", "-b", "--factory-startup", "--python-expr", BLENDER_SCALE, "--", png, jpg,
                            str(SIZE[0]), str(SIZE[1])], check=True, stdout=subprocess.DEVNULL)
            print("wrote", os.path.relpath(jpg, os.path.dirname(CONTENT)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
