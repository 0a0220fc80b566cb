"""Builds the four giants as skinned glTF models: content/models/giants/<key>.glb.

Run headless: blender -b --factory-startup -P tools/art/giants.py (make art).

Each giant is one body over a low cage (a skin of tapered limbs mirrored left
to right, smoothed by subdivision) and the features that make its outline
(shoulders, head, back), bevelled and subdivided, in three values of its
colours and one glowing accent. The skeleton's joints sit where the greybox
pivots were (Model, Model/LegL, Model/Upper, Model/Upper/ArmL, ...), so the
animator's clips and the hit spheres below those objects keep working, with
child joints (ShinL, ForearmL, Head, Chest) for clips that bend limbs.
"""

import json
import math
import os
import sys

import bpy
import bmesh
from mathutils import Vector

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_mission  # noqa: E402  (the giants' sizes and colours)

sys.path.insert(0, HERE)
import canonical_glb  # noqa: E402

OUT = os.path.join(ROOT, "content", "models", "giants")


def b(p):
    """Engine (x right of the viewer... -x the model's left, y up, z forward) to Blender axes."""
    return Vector((-p[0], -p[2], p[1]))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name, colour, rough=0.65, metal=0.0, glow=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if glow:
        bsdf.inputs["Emission"].default_value = (*glow, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def apply_modifiers(obj):
    bpy.context.view_layer.objects.active = obj
    for mod in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=mod.name)


class Rig:
    """Joints in engine coordinates relative to the hero's root."""

    def __init__(self, g):
        my = make_mission.MODEL_Y
        self.model_y = my
        self.g = g
        # name: (parent, engine position relative to the hero's root, bone length)
        hip, waist, shoulder = g.hip, g.waist, g.shoulder
        self.joints = {
            "LegL": (None, (-g.lx, hip, 0)), "LegR": (None, (g.lx, hip, 0)),
            "ShinL": ("LegL", (-g.lx, hip * 0.5, 0)), "ShinR": ("LegR", (g.lx, hip * 0.5, 0)),
            "Upper": (None, (0, waist, 0)),
            "Chest": ("Upper", (0, waist + (shoulder - waist) * 0.5, 0)),
            "Head": ("Upper", (0, shoulder + 0.8, 0)),
            "ArmL": ("Upper", (-g.sx, shoulder, 0)), "ArmR": ("Upper", (g.sx, shoulder, 0)),
            "ForearmL": ("ArmL", (-g.sx, shoulder - g.arm * 0.5, 0)),
            "ForearmR": ("ArmR", (g.sx, shoulder - g.arm * 0.5, 0)),
        }

    def build(self):
        arm = bpy.data.armatures.new("Model")
        obj = link(bpy.data.objects.new("Model", arm))
        obj.location = b((0, self.model_y, 0))
        bpy.context.view_layer.objects.active = obj
        bpy.ops.object.mode_set(mode="EDIT")
        bones = {}
        for name, (parent, at) in self.joints.items():
            bone = arm.edit_bones.new(name)
            # Pointing up with no roll: each joint's rest rotation is none,
            # as the clips written for the pivots expect.
            bone.head = b(at) - obj.location
            bone.tail = bone.head + Vector((0, 0, 1.0))
            bone.roll = 0
            if parent:
                bone.parent = bones[parent]
            bones[name] = bone
        bpy.ops.object.mode_set(mode="OBJECT")
        self.object = obj
        return obj

    def segments(self):
        """Each deforming joint's reach as a segment, for the weights."""
        g = self.g
        s = {
            "LegL": ((-g.lx, g.hip, 0), (-g.lx, g.hip * 0.55, 0)),
            "LegR": ((g.lx, g.hip, 0), (g.lx, g.hip * 0.55, 0)),
            "ShinL": ((-g.lx, g.hip * 0.45, 0), (-g.lx, 0, 0.5)),
            "ShinR": ((g.lx, g.hip * 0.45, 0), (g.lx, 0, 0.5)),
            "Upper": ((0, g.waist - 0.4, 0), (0, g.waist + (g.shoulder - g.waist) * 0.4, 0)),
            "Chest": ((0, g.waist + (g.shoulder - g.waist) * 0.5, 0), (0, g.shoulder, 0)),
            "Head": ((0, g.shoulder + 0.9, 0), (0, g.shoulder + 3.0, 0)),
            "ArmL": ((-g.sx, g.shoulder, 0), (-g.sx, g.shoulder - g.arm * 0.45, 0)),
            "ArmR": ((g.sx, g.shoulder, 0), (g.sx, g.shoulder - g.arm * 0.45, 0)),
            "ForearmL": ((-g.sx, g.shoulder - g.arm * 0.55, 0), (-g.sx, g.shoulder - g.arm * 1.1, 0)),
            "ForearmR": ((g.sx, g.shoulder - g.arm * 0.55, 0), (g.sx, g.shoulder - g.arm * 1.1, 0)),
        }
        return {k: (b(p), b(q)) for k, (p, q) in s.items()}


def distance_to_segment(p, a, c):
    ab = c - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-9)))
    return (p - (a + ab * t)).length


def weight_smoothly(obj, rig, falloff=1.2):
    """Four weights per vertex from the distance to each joint's segment."""
    segs = rig.segments()
    groups = {name: obj.vertex_groups.new(name=name) for name in segs}
    for v in obj.data.vertices:
        p = obj.matrix_world @ v.co
        near = sorted(((distance_to_segment(p, a, c), name) for name, (a, c) in segs.items()))[:4]
        d0 = near[0][0]
        # Only joints about as near as the nearest share the vertex.
        ws = [(math.exp(-(d - d0) / falloff * 3.0), name) for d, name in near if d - d0 < falloff]
        total = sum(w for w, _ in ws)
        for w, name in ws:
            groups[name].add([v.index], w / total, "REPLACE")


def weight_rigidly(obj, joint):
    obj.vertex_groups.new(name=joint).add([v.index for v in obj.data.vertices], 1.0, "REPLACE")


def body(rig, radii, mats):
    """The trunk, neck and limbs as one skin over a cage of joints, mirrored in x."""
    g = rig.g
    pts = {
        "pelvis": (0, g.hip - 0.2, 0), "belly": (0, g.waist + (g.shoulder - g.waist) * 0.35, 0.2),
        "chest": (0, g.shoulder - 0.9, 0.1), "neck": (0, g.shoulder + 0.9, 0.1),
        "hip": (-g.lx, g.hip - 0.6, 0), "knee": (-g.lx, g.hip * 0.5, 0.3), "ankle": (-g.lx, 1.0, 0),
        "toe": (-g.lx, 0.6, 1.9),
        "shoulder": (-g.sx, g.shoulder, 0), "elbow": (-g.sx, g.shoulder - g.arm * 0.5, -0.2),
        "wrist": (-g.sx, g.shoulder - g.arm * 0.9, 0.1),
    }
    edges = [("pelvis", "belly"), ("belly", "chest"), ("chest", "neck"), ("pelvis", "hip"), ("hip", "knee"),
             ("knee", "ankle"), ("ankle", "toe"), ("chest", "shoulder"), ("shoulder", "elbow"), ("elbow", "wrist")]
    names = list(pts)
    mesh = bpy.data.meshes.new("Body")
    # The centre line sits exactly on x = 0 so the mirror welds it.
    mesh.from_pydata([b(pts[n]) for n in names], [(names.index(a), names.index(c)) for a, c in edges], [])
    obj = link(bpy.data.objects.new("Body", mesh))
    mirror = obj.modifiers.new("Mirror", "MIRROR")
    mirror.use_axis = (True, False, False)
    mirror.use_clip = True
    skin = obj.modifiers.new("Skin", "SKIN")
    skin.use_smooth_shade = True
    skin.branch_smoothing = 0.6
    for i, n in enumerate(names):
        r = radii[n]
        mesh.skin_vertices[0].data[i].radius = (r[0], r[1]) if isinstance(r, tuple) else (r, r)
    mesh.skin_vertices[0].data[0].use_root = True
    sub = obj.modifiers.new("Subdivision", "SUBSURF")
    sub.levels = sub.render_levels = 2
    apply_modifiers(obj)
    obj.data.materials.append(mats["body"])
    obj.data.materials.append(mats["trim"])
    # Feet and the lower legs in the darker trim: three values on the body.
    for poly in obj.data.polygons:
        poly.material_index = 1 if poly.center.z < b((0, g.hip * 0.42, 0)).z else 0
    weight_smoothly(obj, rig)
    return obj


def centre():
    """An empty on the giant's centre line that mirrored features turn about."""
    found = bpy.data.objects.get("Centre")
    return found or link(bpy.data.objects.new("Centre", None))


def feature(kind, at, size, mat, joint, rot=(0, 0, 0), bevel=0.25, levels=1, mirror=False, segments=16):
    """A bevelled, subdivided shape on one joint; `mirror` adds its other half."""
    if kind == "sphere":
        # Round already: more segments cost less than a subdivision.
        segments, levels = max(segments, 14), 0
    if kind == "box":
        bpy.ops.mesh.primitive_cube_add(size=1)
    elif kind == "sphere":
        bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=segments // 2, radius=0.5)
    elif kind == "cylinder":
        bpy.ops.mesh.primitive_cylinder_add(vertices=segments, radius=0.5, depth=1)
    elif kind == "cone":
        bpy.ops.mesh.primitive_cone_add(vertices=segments, radius1=0.5, radius2=0.02, depth=1)
    obj = bpy.context.active_object
    # Engine sizes are along engine axes: x, y (up), z (forward).
    obj.scale = (size[0], size[2], size[1])
    obj.rotation_mode = "XYZ"
    obj.rotation_euler = (math.radians(-rot[0]), math.radians(rot[2]), math.radians(-rot[1]))
    obj.location = b(at)
    if kind != "sphere":
        bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
        bev = obj.modifiers.new("Bevel", "BEVEL")
        bev.width = bevel
        bev.segments = 2
        bev.limit_method = "ANGLE"
    if levels:
        sub = obj.modifiers.new("Subdivision", "SUBSURF")
        sub.levels = sub.render_levels = levels
    if mirror:
        m = obj.modifiers.new("Mirror", "MIRROR")
        m.use_axis = (True, False, False)
        m.mirror_object = centre()
    bpy.ops.object.shade_smooth()
    obj.data.materials.append(mat)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=True)
    apply_modifiers(obj)
    # A mirrored feature is on both sides: split its weights by side.
    if mirror and joint.endswith("L"):
        left = obj.vertex_groups.new(name=joint)
        right = obj.vertex_groups.new(name=joint[:-1] + "R")
        for v in obj.data.vertices:
            world = obj.matrix_world @ v.co
            (left if world.x > 0 else right).add([v.index], 1.0, "REPLACE")
    else:
        weight_rigidly(obj, joint)
    return obj


def basalt(g, m):
    sh, w = g.shoulder, g.waist
    feature("sphere", (-4.3, sh - 1.4, 0), (4.4, 3.8, 4.2), m["body"], "ArmL", mirror=True, segments=12, levels=1)
    feature("box", (-g.sx, sh - g.arm, 0), (3.9, 3.4, 3.9), m["body"], "ForearmL", bevel=0.7, mirror=True)
    feature("box", (0, w + 3.9, 0.3), (7.6, 3.6, 4.4), m["body"], "Chest", bevel=0.8, rot=(4, 0, 0))
    for x, y, s in ((0, w + 5.8, 2.6), (-1.6, w + 5.0, 2.0), (1.6, w + 5.0, 2.0)):
        feature("cone", (x, y, -2.2), (s * 0.62, s, s * 0.62), m["trim"], "Chest", rot=(-30, 0, 0), bevel=0.05)
    feature("box", (0, sh + 1.9, 0.5), (2.8, 2.5, 2.7), m["body"], "Head", bevel=0.5)
    feature("box", (0, sh + 2.6, 1.6), (3.2, 0.7, 0.9), m["trim"], "Head", bevel=0.2)
    feature("box", (-0.6, sh + 2.1, 1.85), (0.6, 0.3, 0.2), m["glow"], "Head", bevel=0.05, levels=0, mirror=True)
    feature("box", (0, w + 3.4, 2.45), (0.5, 3.4, 0.25), m["glow"], "Chest", bevel=0.08, levels=0)
    feature("sphere", (-g.lx, g.hip * 0.5, 1.3), (1.6, 1.4, 1.0), m["glow"], "ShinL", mirror=True, levels=0,
            segments=10)


def zephyra(g, m):
    sh, w = g.shoulder, g.waist
    feature("sphere", (-2.7, sh - 0.5, 0), (2.1, 1.8, 2.1), m["trim"], "ArmL", mirror=True, levels=1)
    feature("box", (-1.9, w + 5.0, -1.6), (0.3, 6.8, 2.9), m["trim"], "Chest", rot=(-10, 0, 28), bevel=0.12,
            mirror=True)
    feature("box", (-3.5, w + 7.9, -2.0), (0.25, 2.6, 1.7), m["accent"], "Chest", rot=(-10, 0, 40), bevel=0.1,
            mirror=True)
    feature("sphere", (0, sh + 2.3, 0.1), (2.0, 2.5, 2.1), m["body"], "Head", levels=1)
    feature("box", (0, sh + 2.5, 0.95), (1.5, 0.45, 0.35), m["glow"], "Head", bevel=0.1, levels=0)
    feature("box", (0, sh + 3.8, -0.2), (0.35, 1.9, 2.5), m["accent"], "Head", rot=(-20, 0, 0), bevel=0.15)
    feature("sphere", (0, w + 3.6, 1.2), (1.1, 1.1, 0.35), m["glow"], "Chest", levels=0)
    feature("cylinder", (-g.sx, sh - g.arm * 0.7, 0), (1.5, 3.0, 1.5), m["trim"], "ForearmL", mirror=True)
    feature("sphere", (-g.sx, sh - g.arm, 0), (1.8, 1.8, 1.8), m["body"], "ForearmL", mirror=True, levels=1,
            segments=12)


def verdant(g, m):
    sh, w = g.shoulder, g.waist
    feature("sphere", (-3.3, sh - 0.6, 0), (3.9, 2.9, 3.7), m["leaf"], "ArmL", mirror=True, levels=1, segments=12)
    feature("cylinder", (0, w + 3.0, 0), (5.0, 5.2, 3.8), m["body"], "Chest", bevel=0.8)
    feature("box", (0, w + 3.4, 1.75), (3.4, 3.8, 0.8), m["trim"], "Chest", rot=(6, 0, 0), bevel=0.3)
    feature("sphere", (0, w + 4.2, 2.2), (1.0, 1.0, 0.45), m["glow"], "Chest", levels=0)
    feature("box", (0, sh + 1.9, 0.2), (2.4, 2.6, 2.4), m["trim"], "Head", bevel=0.6)
    feature("sphere", (-0.55, sh + 2.1, 1.35), (0.5, 0.5, 0.3), m["glow"], "Head", levels=0, mirror=True, segments=8)
    feature("cylinder", (-1.5, sh + 4.0, 0), (0.5, 3.4, 0.5), m["trim"], "Head", rot=(0, 0, 32), mirror=True,
            segments=8)
    feature("cone", (-2.5, sh + 5.3, 0.3), (0.55, 1.7, 0.55), m["trim"], "Head", rot=(20, 0, 10), mirror=True,
            segments=8)
    feature("sphere", (0, sh + 3.4, -0.2), (2.7, 1.3, 2.7), m["leaf"], "Head", levels=1, segments=12)
    feature("sphere", (-g.sx, sh - g.arm, 0), (3.0, 3.0, 3.0), m["trim"], "ForearmL", mirror=True, levels=1,
            segments=12)


def voltaic(g, m):
    sh, w = g.shoulder, g.waist
    feature("box", (-3.9, sh - 0.6, 0), (3.0, 1.7, 3.4), m["trim"], "ArmL", rot=(0, 0, 12), bevel=0.4, mirror=True)
    feature("box", (0, w + 3.0, 0.2), (6.6, 3.6, 4.0), m["body"], "Chest", bevel=0.7)
    feature("sphere", (0, w + 3.2, 2.1), (2.0, 2.0, 1.0), m["glow"], "Chest", levels=0)
    feature("box", (-1.8, w + 2.6, 2.15), (0.4, 2.2, 0.12), m["glow"], "Chest", rot=(0, 0, 30), bevel=0.05,
            levels=0, mirror=True)
    feature("cylinder", (-1.4, w + 3.2, -2.4), (1.2, 3.0, 1.2), m["glow"], "Chest", mirror=True, levels=0)
    feature("sphere", (0, sh + 1.6, 0.1), (2.8, 2.7, 2.8), m["body"], "Head", levels=1)
    feature("box", (0, sh + 1.7, 1.25), (2.0, 0.5, 0.45), m["glow"], "Head", bevel=0.1, levels=0)
    for x, z_rot in ((-1.0, 35), (0.0, 0), (1.0, -35)):
        feature("cone", (x, sh + 3.1, -0.1), (0.6, 1.9, 0.6), m["trim"], "Head", rot=(0, 0, z_rot), bevel=0.03,
                segments=10)
    feature("cylinder", (-g.sx, sh - g.arm * 0.75, 0), (2.6, 2.6, 2.6), m["body"], "ForearmL", mirror=True)
    feature("cylinder", (-g.sx, sh - g.arm * 0.75, 0), (2.8, 0.5, 2.8), m["glow"], "ForearmL", mirror=True,
            levels=0)


# Radii of the body's cage per giant: (across, front to back) or one number.
BODIES = {
    "basalt": ({"pelvis": 2.8, "belly": 2.8, "chest": 3.0, "neck": 1.2, "hip": 2.0, "knee": 1.7, "ankle": 1.4,
                "toe": 1.1, "shoulder": 1.3, "elbow": 1.4, "wrist": 1.5}, basalt),
    "zephyra": ({"pelvis": 1.4, "belly": 1.3, "chest": 1.9, "neck": 0.5, "hip": 0.85, "knee": 0.75, "ankle": 0.6,
                 "toe": 0.55, "shoulder": 0.7, "elbow": 0.6, "wrist": 0.55}, zephyra),
    "verdant": ({"pelvis": 2.0, "belly": 2.2, "chest": 2.4, "neck": 0.9, "hip": 1.3, "knee": 1.2, "ankle": 1.3,
                 "toe": 1.0, "shoulder": 1.0, "elbow": 1.0, "wrist": 1.1}, verdant),
    "voltaic": ({"pelvis": 2.1, "belly": 2.1, "chest": 2.8, "neck": 0.9, "hip": 1.3, "knee": 1.3, "ankle": 1.3,
                 "toe": 1.0, "shoulder": 1.1, "elbow": 1.2, "wrist": 1.3}, voltaic),
}


def giant(g):
    reset()
    # The glow of its eyes, as the game's own material of that name has it.
    with open(os.path.join(ROOT, "content", "materials", g.eyes + ".json")) as f:
        eyes = json.load(f)
    mats = {
        "body": material(g.key + "_body", g.body, rough=0.7),
        "trim": material(g.key + "_trim", g.trim, rough=0.5, metal=0.2),
        "glow": material(g.key + "_glow", tuple(eyes["color"][:3]), glow=tuple(eyes["emission"][:3])),
        "accent": material(g.key + "_accent", tuple(min(1.0, c * 0.9 + 0.1) for c in g.accent), rough=0.4,
                           metal=0.5),
        "leaf": material(g.key + "_leaf", (0.18, 0.48, 0.16), rough=0.8),
    }
    rig = Rig(g)
    armature = rig.build()
    radii, features = BODIES[g.key]
    parts = [body(rig, radii, mats)]
    before = set(bpy.context.scene.objects)
    features(g, mats)
    parts += [o for o in bpy.context.scene.objects if o not in before and o.type == "MESH"]
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    whole = bpy.context.active_object
    whole.name = whole.data.name = g.name
    # Unwrapped for the texture work to come; the materials are plain today.
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.cube_project(cube_size=4.0)
    bpy.ops.object.mode_set(mode="OBJECT")
    whole.parent = armature
    whole.matrix_parent_inverse = armature.matrix_world.inverted()
    mod = whole.modifiers.new("Armature", "ARMATURE")
    mod.object = armature
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, g.key + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_animations=False, export_colors=False,
                              export_extras=False, export_yup=True, export_apply=False, export_skins=True,
                              export_all_influences=False)
    canonical_glb.canonical(path)
    tris = sum(len(p.vertices) - 2 for p in whole.data.polygons)
    print("art: %s %d triangles, %d bytes" % (path, tris, os.path.getsize(path)))


def main():
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for g in make_mission.GIANTS:
        if not only or g.key in only:
            giant(g)


main()
