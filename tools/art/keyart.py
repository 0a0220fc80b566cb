"""Renders the key art behind the main menu and the loading screens:
content/textures/keyart.jpg, the four giants in the city at dusk.

Run headless after giants.py: blender -b --factory-startup -P tools/art/keyart.py (make art).
The giants are the committed models; the city is a few blocks of towers.
"""

import math
import os
import random
import sys

import bpy
import numpy
from mathutils import Vector

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shapes import ROOT, b, material, reset  # noqa: E402

OUT = os.path.join(ROOT, "content", "textures", "keyart.jpg")
# Blender 3.4's glTF importer still says numpy.bool, which NumPy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
# Left to right as the shop shows them, a little apart and turned in.
LINE_UP = (("zephyra", -19, -6, 20), ("basalt", -6.5, 0, 8), ("voltaic", 6.5, 0, -8), ("verdant", 19, -6, -20))


def giant(key, x, z, turn):
    before = set(bpy.context.scene.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(ROOT, "content", "models", "giants", key + ".glb"))
    for obj in set(bpy.context.scene.objects) - before:
        if obj.parent is None:
            obj.location = b((x, 0, z)) + Vector((0, 0, obj.location.z))
            obj.rotation_euler = (0, 0, math.radians(turn))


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
    # A warm key from the low sun behind the camera, a cool rim from behind.
    sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN"))
    sun.data.energy, sun.data.color = 5.0, (1.0, 0.82, 0.6)
    sun.rotation_euler = (math.radians(50), 0, math.radians(-25))
    rim = bpy.data.objects.new("Rim", bpy.data.lights.new("Rim", "SUN"))
    rim.data.energy, rim.data.color = 2.5, (0.55, 0.7, 1.0)
    rim.rotation_euler = (math.radians(65), 0, math.radians(160))
    for light in (sun, rim):
        bpy.context.scene.collection.objects.link(light)


def camera():
    cam = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
    bpy.context.scene.collection.objects.link(cam)
    # Low, looking up: the giants tower over the street.
    cam.location = b((0, 3, 50))
    cam.data.lens = 28
    target = b((0, 13, 0))
    cam.rotation_euler = (target - cam.location).to_track_quat("-Z", "Y").to_euler()
    bpy.context.scene.camera = cam


def main():
    reset()
    city(random.Random(7))
    for key, x, z, turn in LINE_UP:
        giant(key, x, z, turn)
    lights()
    camera()
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 24
    scene.cycles.use_denoising = False
    scene.cycles.seed = 1
    scene.render.resolution_x, scene.render.resolution_y = 1280, 720
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "Medium High Contrast"
    scene.render.image_settings.file_format = "JPEG"
    scene.render.image_settings.quality = 85
    scene.render.filepath = OUT
    bpy.ops.render.render(write_still=True)
    print("art: %s %d bytes" % (OUT, os.path.getsize(OUT)))


main()
