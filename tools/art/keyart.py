"""Renders the key art behind the main menu and the loading screens:
content/textures/keyart.jpg, the four giants in the city at dusk.

Run headless after giants.py: blender -b --factory-startup -t 1 -P tools/art/keyart.py (make art).
The giants are the committed models, each posed by a moment of one of its own
clips; the city is a few blocks of towers.
"""

import math
import os
import random
import sys

import bpy
import numpy
from mathutils import Matrix

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shapes import ROOT, b, material, reset  # noqa: E402

OUT = os.path.join(ROOT, "content", "textures", "keyart.jpg")
# Blender 3.4's glTF importer still says numpy.bool, which NumPy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
# Left to right as the shop shows them, a little apart and turned in, each in
# a moment that says who it is: the wind-dancer in the air, the rock with
# both fists high before a slam, the storm drawing back a bolt, the grove
# calling its tornado. (key, x, z, turn, clip, seconds, lift)
LINE_UP = (("zephyra", -19, -6, 24, "jump", 0.5, 3.0), ("basalt", -6.5, 0, 10, "slam", 0.3, 0),
           ("voltaic", 6.5, 0, -14, "throw", 0.25, 0), ("verdant", 19, -6, -20, "summon", 0.7, 0))
FPS = 30


def giant(key, x, z, turn, clip, seconds, lift):
    before = set(bpy.context.scene.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(ROOT, "content", "models", "giants", key + ".glb"))
    made = set(bpy.context.scene.objects) - before
    arm = next(o for o in made if o.type == "ARMATURE")
    # The pose at that moment of the clip, kept once the clip is taken off.
    data = arm.animation_data
    data.action = next(t for t in data.nla_tracks if t.name == clip).strips[0].action
    for track in list(data.nla_tracks):
        data.nla_tracks.remove(track)
    bpy.context.scene.frame_set(round(seconds * FPS))
    pose = {bone.name: bone.matrix_basis.copy() for bone in arm.pose.bones}
    placed = arm.matrix_basis.copy()
    data.action = None
    for bone in arm.pose.bones:
        bone.matrix_basis = pose[bone.name]
    arm.matrix_basis = (Matrix.Translation(b((x, lift, z))) @ Matrix.Rotation(math.radians(turn), 4, "Z") @ placed)


def city(rng):
    # Lower in value and saturation than the giants.
    towers = material("tower", (0.12, 0.13, 0.17), rough=0.8)
    lit = material("windows", (0.2, 0.2, 0.25), glow=(1.0, 0.8, 0.45))
    for i in range(26):
        side = -1 if i % 2 else 1
        x = side * rng.uniform(20, 90)
        z = -rng.uniform(40, 160)
        w, d, h = rng.uniform(10, 22), rng.uniform(10, 22), rng.uniform(30, 110)
        bpy.ops.mesh.primitive_cube_add(size=1, location=b((x, h / 2, z)))
        t = bpy.context.active_object
        t.scale = (w, d, h)
        t.data.materials.append(towers)
        # A few rows of lit windows on the face towards the camera.
        for row in range(int(h // 9)):
            if rng.random() < 0.45:
                bpy.ops.mesh.primitive_cube_add(size=1, location=b((x, 4 + row * 9, z + d / 2 + 0.1)))
                win = bpy.context.active_object
                win.scale = (w * 0.8, 0.2, 1.6)
                win.data.materials.append(lit)
    bpy.ops.mesh.primitive_plane_add(size=600, location=(0, 0, 0))
    bpy.context.active_object.data.materials.append(material("street", (0.16, 0.17, 0.19), rough=0.9))


def lights():
    world = bpy.data.worlds.new("Dusk")
    bpy.context.scene.world = world
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.18, 0.25, 0.45, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.6
    # A warm key from the low sun beside the camera, the cool sky as fill, and
    # two rims from behind, high on either side, that draw the giants'
    # outlines off the dusk.
    lights = []
    for name, energy, colour, tilt, heading in (("Sun", 5.0, (1.0, 0.8, 0.58), 52, -30),
                                                ("RimLeft", 4.0, (0.6, 0.75, 1.0), 70, 145),
                                                ("RimRight", 3.0, (0.75, 0.85, 1.0), 68, -150)):
        light = bpy.data.objects.new(name, bpy.data.lights.new(name, "SUN"))
        light.data.energy, light.data.color = energy, colour
        light.data.angle = math.radians(2)
        light.rotation_euler = (math.radians(tilt), 0, math.radians(heading))
        lights.append(light)
    for light in lights:
        bpy.context.scene.collection.objects.link(light)


def camera():
    cam = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
    bpy.context.scene.collection.objects.link(cam)
    # Low, looking up: the giants tower over the street, in the lower part
    # of the picture so that titles above them stay clear of their fists.
    cam.location = b((0, 4, 62))
    cam.data.lens = 28
    target = b((0, 18.5, 0))
    cam.rotation_euler = (target - cam.location).to_track_quat("-Z", "Y").to_euler()
    bpy.context.scene.camera = cam


def main():
    reset()
    city(random.Random(7))
    for entry in LINE_UP:
        giant(*entry)
    lights()
    camera()
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 64
    # No fireflies off the metal trims.
    scene.cycles.sample_clamp_indirect = 3.0
    scene.cycles.use_denoising = False
    scene.cycles.seed = 1
    scene.cycles.use_animated_seed = False
    # One thread, one tile: the same samples summed in the same order each run.
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 1
    scene.render.resolution_x, scene.render.resolution_y = 1280, 720
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "Medium High Contrast"
    scene.render.image_settings.file_format = "JPEG"
    scene.render.image_settings.quality = 85
    scene.render.filepath = OUT
    bpy.ops.render.render(write_still=True)
    without_comments(OUT)
    print("art: %s %d bytes" % (OUT, os.path.getsize(OUT)))


def without_comments(path):
    """Blender writes the render's statistics (its times among them) into
    the JPEG's comment segments; the picture is the same without them."""
    data = open(path, "rb").read()
    out, at = bytearray(data[:2]), 2
    while at < len(data):
        marker = data[at + 1]
        if marker == 0xDA:  # the scan: the rest is the picture
            out += data[at:]
            break
        length = int.from_bytes(data[at + 2:at + 4], "big")
        if marker != 0xFE:
            out += data[at:at + 2 + length]
        at += 2 + length
    open(path, "wb").write(bytes(out))


main()
