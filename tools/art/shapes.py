"""Shapes, rigs, clips and export shared by the character scripts (giants.py, enemies.py).

Engine coordinates go in (x with -x the model's left, y up, z forward);
Blender's come out. Every character has the skeleton of tools/skeleton.py;
joints point up with no roll, so each joint's rest rotation is none and a
clip's turns are the engine's own Euler angles about its axes.
"""

import math
import os
import sys

import bpy
from mathutils import Vector

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import canonical_glb  # noqa: E402
import clips as clip_set  # noqa: E402
import skeleton  # noqa: E402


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
    """The shared skeleton at one character's proportions, in engine
    coordinates relative to the character's root (before `scale`).

    The armature is the object "Model" at `model_at`, scaled by `scale`;
    `reach` gives the segment each joint's weight spreads along.
    """

    def __init__(self, proportions, model_at=(0, 0, 0), scale=1.0):
        self.proportions = proportions
        self.joints, self.reach = skeleton.joints(proportions), skeleton.reach(proportions)
        self.model_at, self.scale = model_at, scale

    def build(self):
        arm = bpy.data.armatures.new("Model")
        obj = link(bpy.data.objects.new("Model", arm))
        obj.location = b(self.model_at)
        bpy.context.view_layer.objects.active = obj
        bpy.ops.object.mode_set(mode="EDIT")
        bones = {}
        for name, (parent, at) in self.joints.items():
            bone = arm.edit_bones.new(name)
            # Pointing up with no roll: the joint's rest rotation is none.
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
        return {k: (b(p), b(q)) for k, (p, q) in self.reach.items()}


def distance_to_segment(p, a, c):
    ab = c - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-9)))
    return (p - (a + ab * t)).length


# Which cage points give each joint's limb its thickness.
JOINT_RADII = {"Upper": ("pelvis", "belly"), "Chest": ("belly", "chest"), "Head": ("neck",),
               "Leg": ("hip", "knee"), "Shin": ("knee", "ankle"), "Foot": ("ankle", "toe"),
               "Arm": ("shoulder", "elbow"), "Forearm": ("elbow", "wrist"), "Hand": ("wrist",)}


def thickness(radii, joint):
    part = joint[:-1] if joint[-1] in "LR" and joint[:-1] in JOINT_RADII else joint
    rs = [max(radii[n]) if isinstance(radii[n], tuple) else radii[n] for n in JOINT_RADII[part]]
    return sum(rs) / len(rs)


# The joints that meet in the body: the only ones that share its skin.
MEETINGS = [("Upper", "Chest"), ("Chest", "Head"), ("Upper", "Head"), ("Upper", "LegL"), ("Upper", "LegR"),
            ("LegL", "LegR"), ("Chest", "ArmL"), ("Chest", "ArmR"), ("Upper", "ArmL"), ("Upper", "ArmR")]
MEETINGS += [(a + side, c + side) for side in "LR"
             for a, c in (("Leg", "Shin"), ("Shin", "Foot"), ("Arm", "Forearm"), ("Forearm", "Hand"))]


def weight_smoothly(obj, rig, radii, blend=0.6, joints=None):
    """Four weights per vertex from its distance to each joint's segment,
    measured in that limb's own thickness: the side of a wide trunk is the
    trunk's even where a thin arm hangs close by. The nearest joint shares
    the vertex with those it meets (hip, knee, ankle, shoulder, elbow,
    wrist, neck, waist) within `blend` thicknesses, so the joints bend
    smoothly and a hand hanging by the hip never pulls the hip's skin.
    `joints` limits the joints that may have the skin (all by default)."""
    segs = {k: v for k, v in rig.segments().items() if joints is None or k in joints}
    size = {name: max(thickness(radii, name), 1e-3) for name in segs}
    meets = {name: {name} for name in segs}
    for a, c in MEETINGS:
        if a in meets and c in meets:
            meets[a].add(c)
            meets[c].add(a)
    groups = {name: obj.vertex_groups.get(name) or obj.vertex_groups.new(name=name) for name in segs}
    for v in obj.data.vertices:
        p = obj.matrix_world @ v.co
        near = sorted((distance_to_segment(p, a, c) / size[name], name) for name, (a, c) in segs.items())
        d0, nearest = near[0]
        near = [(d, name) for d, name in near if name in meets[nearest]][:4]
        ws = [(math.exp(-(d - d0) / blend * 3.0), name) for d, name in near if d - d0 < blend]
        total = sum(w for w, _ in ws)
        for w, name in ws:
            groups[name].add([v.index], w / total, "REPLACE")


def weight_rigidly(obj, joint):
    obj.vertex_groups.new(name=joint).add([v.index for v in obj.data.vertices], 1.0, "REPLACE")


ARM = ("shoulder", "elbow", "wrist")


def skin(name, cage, edges, radii, levels):
    """A skin over part of the cage (mirrored in x) and smoothed; the first
    point is its root."""
    names = sorted({n for e in edges for n in e}, key=list(cage).index)
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata([b(cage[n]) for n in names], [(names.index(a), names.index(c)) for a, c in edges], [])
    obj = link(bpy.data.objects.new(name, mesh))
    mirror = obj.modifiers.new("Mirror", "MIRROR")
    mirror.use_axis = (True, False, False)
    mirror.use_clip = True
    modifier = obj.modifiers.new("Skin", "SKIN")
    modifier.use_smooth_shade = True
    modifier.branch_smoothing = 0.6
    for i, n in enumerate(names):
        r = radii[n]
        mesh.skin_vertices[0].data[i].radius = (r[0], r[1]) if isinstance(r, tuple) else (r, r)
    mesh.skin_vertices[0].data[0].use_root = True
    sub = obj.modifiers.new("Subdivision", "SUBSURF")
    sub.levels = sub.render_levels = levels
    apply_modifiers(obj)
    return obj


def body(rig, cage, edges, radii, mats, trim_below, blend=0.6, levels=2):
    """The trunk and legs as one skin over a cage of points (the centre line
    at x = 0 and the left half), and the arms as skins of their own from the
    shoulders, mirrored in x and smoothed; trim colour below `trim_below`.
    Arms apart, a fist hanging by a wide hip is never stitched to it."""
    arms = [e for e in edges if e[0] in ARM and e[1] in ARM]
    trunk = [e for e in edges if e not in arms and not (set(e) & set(ARM))]
    parts = [skin("Body", cage, trunk, radii, levels), skin("Arms", cage, arms, radii, levels)]
    arm_joints = {j + side for j in ("Arm", "Forearm", "Hand") for side in "LR"}
    weight_smoothly(parts[0], rig, radii, blend, set(rig.joints) - arm_joints)
    weight_smoothly(parts[1], rig, radii, blend, arm_joints)
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    obj = bpy.context.active_object
    obj.data.materials.append(mats["body"])
    obj.data.materials.append(mats["trim"])
    for poly in obj.data.polygons:
        poly.material_index = 1 if poly.center.z < b((0, trim_below, 0)).z else 0
    return obj


def material_from(name, game_material):
    """A glowing material with the colours of one of the game's own materials."""
    import json
    with open(os.path.join(ROOT, "content", "materials", game_material + ".json")) as f:
        m = json.load(f)
    return material(name, tuple(m["color"][:3]), glow=tuple(m["emission"][:3]))


def euler_fcurves(action, path, group, engine_degrees_keys, to_blender, order_axes=3):
    curves = [action.fcurves.new(data_path=path, index=i, action_group=group) for i in range(order_axes)]
    for t, value in engine_degrees_keys:
        for curve, v in zip(curves, to_blender(value)):
            curve.keyframe_points.insert(t * clip_set.FPS, v, options={"FAST"})
    return curves


def bone_euler(v):
    """Engine Euler degrees (Y then X then Z turns, as quatFromEuler) of a
    joint to its pose bone's ZXY Euler: the x mirror of glTF flips y and z."""
    return (math.radians(v[0]), math.radians(-v[1]), math.radians(-v[2]))


def object_euler(v):
    """The same for the armature object, whose axes are Blender's (z up)."""
    return (math.radians(v[0]), math.radians(v[2]), math.radians(-v[1]))


def author_clips(rig, clips):
    """One action per clip on the armature, each on its own NLA track so the
    exporter writes them all, named as the controllers play them."""
    arm = rig.object
    arm.rotation_mode = "YXZ"
    for bone in arm.pose.bones:
        bone.rotation_mode = "ZXY"
    arm.animation_data_create()
    leg = rig.proportions.hip * rig.scale
    rest = rig.model_at
    for name in sorted(clips):
        clip = clips[name]
        action = bpy.data.actions.new(name)
        curves = []
        for joint in rig.joints:
            keys = clip.tracks.get(joint, [(0, (0, 0, 0))])
            curves += euler_fcurves(action, 'pose.bones["%s"].rotation_euler' % joint, joint, keys, bone_euler)
        curves += euler_fcurves(action, "rotation_euler", "Model", clip.tracks.get("Model", [(0, (0, 0, 0))]),
                                object_euler)
        at = [(t, b(tuple(r + o * leg for r, o in zip(rest, off))))
              for t, off in clip.tracks.get("Model.at", [(0, (0, 0, 0))])]
        curves += euler_fcurves(action, "location", "Model", at, lambda v: v)
        for curve in curves:
            for k in curve.keyframe_points:
                k.interpolation = "BEZIER"
                k.handle_left_type = k.handle_right_type = "AUTO_CLAMPED"
            if clip.loop:
                # Cyclic handles: the loop's end leaves as its start arrives.
                curve.modifiers.new("CYCLES")
            curve.update()
        action.use_frame_range = True
        action.frame_start, action.frame_end = 0, round(clip.length * clip_set.FPS)
        action.use_cyclic = clip.loop
        track = arm.animation_data.nla_tracks.new()
        track.name = name
        strip = track.strips.new(name, 0, action)
        strip.name = name
    arm.animation_data.action = None


def export(rig, parts, name, path, clips=None):
    """Joins the parts into one skinned mesh on the rig and writes the .glb."""
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    whole = bpy.context.active_object
    whole.name = whole.data.name = name
    # Unwrapped for the texture work to come; the materials are plain today.
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.cube_project(cube_size=4.0)
    bpy.ops.object.mode_set(mode="OBJECT")
    armature = rig.object
    whole.parent = armature
    whole.matrix_parent_inverse = armature.matrix_world.inverted()
    mod = whole.modifiers.new("Armature", "ARMATURE")
    mod.object = armature
    # The scale goes on the armature last: the joints' bind pose has it.
    armature.scale = (rig.scale,) * 3
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if clips:
        author_clips(rig, clips)
    bpy.context.scene.render.fps = clip_set.FPS
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_animations=bool(clips),
                              export_nla_strips=True, export_force_sampling=True, export_frame_step=1,
                              export_optimize_animation_size=False, export_frame_range=False,
                              export_current_frame=False, export_colors=False,
                              export_extras=False, export_yup=True, export_apply=False, export_skins=True,
                              export_all_influences=False)
    canonical_glb.canonical(path)
    tris = sum(len(p.vertices) - 2 for p in whole.data.polygons)
    print("art: %s %d triangles, %d bytes" % (path, tris, os.path.getsize(path)))


def new_parts(before):
    """The meshes made since `before` (a set of objects), in the order made."""
    return [o for o in bpy.context.scene.objects if o not in before and o.type == "MESH"]


def centre():
    """An empty on the giant's centre line that mirrored features turn about."""
    found = bpy.data.objects.get("Centre")
    return found or link(bpy.data.objects.new("Centre", None))


def feature(kind, at, size, mat, joint, rot=(0, 0, 0), bevel=0.25, levels=1, mirror=False, segments=16):
    """A bevelled, subdivided shape on one joint; `mirror` adds its other half."""
    if kind == "sphere":
        # Round already: more segments cost less than a subdivision.
        segments, levels = max(segments, 10), 0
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


