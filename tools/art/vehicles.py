"""Builds the vehicles as glTF models: content/models/vehicles/<name>.glb.

Run headless: blender -b --factory-startup -P tools/art/vehicles.py (make art).

A car is a body lofted through cross-sections along its length (the left
half, mirrored, smoothed by one subdivision) with its wheel arches cut out,
glass where the cabin is, and the bumpers, lights and trims that make it read
as its giant's: Basalt's heavy truck, Zephyra's low racer, Verdant's rounded
jeep under a roll cage, Voltaic's muscle car with glowing bolts. Each car's
wheel (tyre and rim, the rim on the model's left) is a model of its own that
the car's wheel objects draw, so the vehicle kit can spin, steer and spring
them. The police car has a light bar whose red and blue glow and wheels of
its own too (turned as its path moves it); the drone is a body, its arms and
a rotor model its four turning rotor objects draw.

Sizes are the prefabs' own units (tools/heroes.py draws a car's body and
wheels at CAR_SCALE, tools/enemies.py the police car and drone at 1).
"""

import math
import os
import sys

import bpy
from mathutils import Matrix

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import canonical_glb  # noqa: E402
import make_mission  # noqa: E402  (the giants' and enemies' colours)
from shapes import (ROOT, apply_modifiers, b, centre, feature, link, material, material_from,  # noqa: E402
                    new_parts, reset)

OUT = os.path.join(ROOT, "content", "models", "vehicles")
JOINT = "Body"  # features are weighted to a joint; these models have none


# Shapes

def mesh_object(name, verts, faces, merge=False):
    """An object of a new mesh, its faces wound outwards; `merge` joins
    vertices that meet (a lathe's closed ends)."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    obj = link(bpy.data.objects.new(name, mesh))
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    if merge:
        bpy.ops.mesh.remove_doubles(threshold=1e-4)
    bpy.ops.mesh.normals_make_consistent(inside=False)
    bpy.ops.object.mode_set(mode="OBJECT")
    obj.select_set(False)
    return obj

def loft(name, stations, glass_of):
    """A closed body through `stations` (front to back), each the left half of
    a cross-section from the bottom centre round to the top centre (engine
    coordinates, x <= 0); `glass_of(i, j)` tells which faces between station
    i and i + 1, ring segment j, are glass. Mirrored and subdivided once."""
    ring = len(stations[0])
    verts = [b(p) for s in stations for p in s]
    faces, glass = [], []
    for i in range(len(stations) - 1):
        for j in range(ring - 1):
            a, c = i * ring + j, (i + 1) * ring + j
            faces.append((a, a + 1, c + 1, c))
            glass.append(glass_of(i, j))
    last = (len(stations) - 1) * ring
    faces.append(tuple(range(ring))[::-1])
    faces.append(tuple(range(last, last + ring)))
    glass += [False, False]
    # Faces wind outwards whatever the stations' order.
    obj = mesh_object(name, verts, faces)
    for poly, is_glass in zip(obj.data.polygons, glass):
        poly.material_index = 1 if is_glass else 0
    mirror = obj.modifiers.new("Mirror", "MIRROR")
    mirror.use_axis = (True, False, False)
    mirror.use_clip = True
    sub = obj.modifiers.new("Subdivision", "SUBSURF")
    sub.levels = sub.render_levels = 1
    apply_modifiers(obj)
    return obj


def section(z, y0, yb, w, yt, wt, soft=0.3):
    """One cross-section: sill at y0, shoulder (belt) at yb, half width w,
    top at yt with half width wt; `soft` rounds the lower side in."""
    h = yb - y0
    return [(0, y0, z), (-w * (1 - soft * 0.5), y0, z), (-w, y0 + h * soft, z), (-w, yb - h * 0.2, z),
            (-w * 0.97, yb, z), (-wt, yt - 0.06, z), (0, yt, z)]


def cut_arches(body, wheels, radius, inner_x, y, well):
    """Wheel arches: pockets in the body's sides around each wheel, lined
    with the `well` material."""
    cutters = []
    for x, z in wheels:
        depth = 3.0
        at = (math.copysign(abs(inner_x) + depth / 2, x), y, z)
        bpy.ops.mesh.primitive_cylinder_add(vertices=20, radius=radius, depth=depth, location=b(at),
                                            rotation=(0, math.radians(90), 0))
        cutters.append(bpy.context.active_object)
        cutters[-1].data.materials.append(well)
    for c in cutters:
        mod = body.modifiers.new("Arch", "BOOLEAN")
        mod.operation = "DIFFERENCE"
        mod.solver = "EXACT"
        # The pocket's faces take the cutter's material (left to itself the
        # solver gives them any of the body's).
        mod.material_mode = "TRANSFER"
        mod.object = c
    apply_modifiers(body)
    for c in cutters:
        bpy.data.objects.remove(c)


def lathe(name, profile, segments, mat):
    """A round part about the x axis from a profile of (x, radius) points."""
    verts, faces = [], []
    n = len(profile)
    for s in range(segments):
        a = 2 * math.pi * s / segments
        for x, r in profile:
            verts.append(b((x, r * math.cos(a), r * math.sin(a))))
    for s in range(segments):
        t = (s + 1) % segments
        for k in range(n - 1):
            faces.append((s * n + k, s * n + k + 1, t * n + k + 1, t * n + k))
    obj = mesh_object(name, verts, faces, merge=True)
    obj.data.materials.append(mat)
    return obj


def wheel_parts(m, radius, width, spokes, segments=16, at=(0, 0, 0), rim_side=-1):
    """Tyre and rim about the x axis, the rim's face on `rim_side`."""
    r, hw, s = radius, width / 2, rim_side
    # The tyre's cross-section: closed on the inner side, rounded shoulders and tread, the outer bead.
    tyre = [(-s * hw * 0.7, 0.0), (-s * hw * 0.8, r * 0.62), (-s * hw, r * 0.85), (-s * hw * 0.75, r),
            (s * hw * 0.75, r), (s * hw, r * 0.85), (s * hw * 0.8, r * 0.62)]
    # The rim: a dish from the bead in to the hub.
    rim = [(s * hw * 0.8, r * 0.62), (s * hw * 0.5, r * 0.56), (s * hw * 0.3, r * 0.15), (s * hw * 0.4, 0.0)]
    parts = [lathe("Tyre", [(x + at[0], y) for x, y in tyre], segments, m["tyre"]),
             lathe("Rim", [(x + at[0], y) for x, y in rim], segments, m["rim"])]
    for obj in parts:
        obj.location = b((0, at[1], at[2]))
    # Spokes across the dish: what shows the wheel turning.
    for i in range(spokes):
        a = 360.0 * i / spokes
        y, z = math.cos(math.radians(a)) * r * 0.36, math.sin(math.radians(a)) * r * 0.36
        parts.append(box((at[0] + s * hw * 0.4, at[1] + y, at[2] + z), (0.14, r * 0.5, r * 0.16), m["rim"],
                         rot=(-a, 0, 0), bevel=0))
    parts.append(disc((at[0] + s * hw * 0.5, at[1], at[2]), r * 0.15, 0.12, m["hub"], segments=8))
    return parts


def box(at, size, mat, rot=(0, 0, 0), bevel=0.05, mirror=False):
    """A box with its edges chamfered once: a detail that catches the light
    for few triangles."""
    bpy.ops.mesh.primitive_cube_add(size=1)
    obj = bpy.context.active_object
    obj.scale = (size[0], size[2], size[1])
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    if bevel:
        bev = obj.modifiers.new("Bevel", "BEVEL")
        bev.width = bevel
        bev.segments = 1
    obj.rotation_mode = "XYZ"
    obj.rotation_euler = (math.radians(-rot[0]), math.radians(rot[2]), math.radians(-rot[1]))
    obj.location = b(at)
    if mirror:
        m = obj.modifiers.new("Mirror", "MIRROR")
        m.use_axis = (True, False, False)
        m.mirror_object = centre()
    obj.data.materials.append(mat)
    apply_modifiers(obj)
    return obj


def disc(at, radius, depth, mat, axis="x", segments=10, mirror=False):
    """A plain cylinder about an engine axis (a hub, an exhaust, a motor)."""
    turn = {"x": (0, math.radians(90), 0), "y": (0, 0, 0), "z": (math.radians(90), 0, 0)}[axis]
    bpy.ops.mesh.primitive_cylinder_add(vertices=segments, radius=radius, depth=depth, location=b(at), rotation=turn)
    obj = bpy.context.active_object
    if mirror:
        m = obj.modifiers.new("Mirror", "MIRROR")
        m.use_axis = (True, False, False)
        m.mirror_object = centre()
    obj.data.materials.append(mat)
    apply_modifiers(obj)
    return obj


def tube(points, radius, mat):
    """A bent bar through `points` (a roll cage, a bull bar, a flare), six-sided."""
    curve = bpy.data.curves.new("Bar", "CURVE")
    curve.dimensions = "3D"
    curve.bevel_depth = radius
    curve.bevel_resolution = 1
    spline = curve.splines.new("POLY")
    spline.points.add(len(points) - 1)
    for p, q in zip(spline.points, points):
        p.co = (*b(q), 1.0)
    obj = link(bpy.data.objects.new("Bar", curve))
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.convert(target="MESH")
    obj = bpy.context.active_object
    obj.select_set(False)
    obj.data.materials.append(mat)
    return obj


# Export

def export(parts, name):
    """Joins the parts into one mesh node `name` and writes the .glb."""
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    if len(parts) > 1:
        bpy.ops.object.join()
    whole = bpy.context.active_object
    whole.name = whole.data.name = name
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    # Smooth panels, hard edges where the faces turn sharply.
    bpy.ops.object.shade_smooth()
    whole.data.use_auto_smooth = True
    whole.data.auto_smooth_angle = math.radians(40)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=0.01)
    bpy.ops.object.mode_set(mode="OBJECT")
    tris = sum(len(p.vertices) - 2 for p in whole.data.polygons)
    print("art: %s %d triangles" % (name, tris))
    return whole


def write(nodes, path):
    bpy.ops.object.select_all(action="DESELECT")
    for n in nodes:
        n.select_set(True)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_animations=False,
                              export_colors=False, export_extras=False, export_yup=True, export_apply=True,
                              export_skins=False)
    canonical_glb.canonical(path)
    print("art: %s %d bytes" % (path, os.path.getsize(path)))


def mats_of(key, body, trim, accent, glow):
    return {
        "body": material(key + "_paint", body, rough=0.35, metal=0.3),
        "glass": material(key + "_glass", (0.06, 0.09, 0.13), rough=0.1, metal=0.6),
        "trim": material(key + "_trim", trim, rough=0.5, metal=0.2),
        "dark": material(key + "_dark", (0.07, 0.07, 0.08), rough=0.6, metal=0.3),
        "chrome": material(key + "_chrome", (0.7, 0.72, 0.75), rough=0.2, metal=1.0),
        "glow": material_from(key + "_glow", glow),
        "head": material_from(key + "_headlight", "glow_white"),
        "tail": material_from(key + "_taillight", "glow_red"),
        "tyre": material(key + "_tyre", (0.06, 0.06, 0.065), rough=0.9),
        "rim": material(key + "_rim", tuple(min(1.0, c * 0.9 + 0.1) for c in accent), rough=0.3, metal=0.8),
        "hub": material(key + "_hub", (0.75, 0.76, 0.8), rough=0.25, metal=1.0),
    }


def body_of(stations, cabin, m, wheels, arch_r, arch_y, inner_x):
    """The lofted body in paint and glass, wheel arches cut."""
    def glass(i, j):
        # Side windows (segment 4) and the screens (segment 5) over the cabin.
        return (j == 4 and i in cabin["sides"]) or (j == 5 and i in cabin["screens"])
    obj = loft("Shell", stations, glass)
    obj.data.materials.append(m["body"])
    obj.data.materials.append(m["glass"])
    cut_arches(obj, wheels, arch_r, inner_x, arch_y, m["dark"])
    return obj


def flares(mat, x, radius, thickness):
    """Round flares over the giant cars' wheel arches, the arch's own curve."""
    for wx, z in CAR_WHEELS:
        arc = [(math.copysign(x, wx), ARCH_Y + radius * math.sin(math.radians(a)),
                z + radius * math.cos(math.radians(a))) for a in range(-10, 200, 30)]
        tube(arc, thickness, mat)


def lights(m, front_z, rear_z, y, x, size=(1.0, 0.45, 0.2), rear_size=(1.0, 0.4, 0.2)):
    box((-x, y, front_z), size, m["head"], bevel=0.08, mirror=True)
    box((-x, y, rear_z), rear_size, m["tail"], bevel=0.08, mirror=True)


# The giants' cars, in greybox units (the prefab scales them by CAR_SCALE).

CAR_WHEELS = [(-2.55, 3.6), (2.55, 3.6), (-2.55, -3.6), (2.55, -3.6)]
ARCH_Y = 1.3


def stations_from(profile):
    return [section(*row) for row in profile]


def basalt_car(g, m):
    """A heavy pickup: tall square cab, a bed behind it, bull bar and roof lights."""
    w = 2.6
    # z, sill, belt, half width, top, top half width
    profile = [(5.5, 1.3, 2.9, w * 0.93, 2.95, w * 0.85), (5.2, 1.2, 3.1, w, 3.15, w * 0.9),
               (3.6, 1.2, 3.2, w, 3.25, w * 0.9), (3.3, 1.2, 3.25, w, 3.3, w * 0.88),
               (2.6, 1.2, 3.3, w, 4.9, w * 0.84), (2.4, 1.2, 3.3, w, 5.0, w * 0.84),
               (0.6, 1.2, 3.3, w, 5.0, w * 0.84), (0.4, 1.2, 3.3, w, 5.0, w * 0.84),
               (-0.6, 1.2, 3.3, w, 5.0, w * 0.84), (-0.8, 1.2, 3.3, w, 3.35, w * 0.9),
               (-5.1, 1.2, 3.4, w, 3.45, w * 0.9), (-5.4, 1.3, 3.3, w * 0.95, 3.35, w * 0.86)]
    cabin = {"sides": {5, 7}, "screens": {3, 8}}
    body = body_of(stations_from(profile), cabin, m, CAR_WHEELS, 1.55, ARCH_Y, 1.9)
    # The bed: a dark well between the sides.
    box((0, 3.35, -2.95), (4.3, 0.3, 3.9), m["dark"], bevel=0.05)
    # Bull bar and bumpers in the trim, a chrome grille.
    box((0, 1.9, 5.75), (5.4, 0.8, 0.6), m["trim"], bevel=0.15)
    box((0, 2.7, 5.5), (3.2, 0.8, 0.15), m["chrome"], bevel=0.05)
    tube([(-2.0, 1.7, 6.1), (-1.9, 3.3, 6.1), (1.9, 3.3, 6.1), (2.0, 1.7, 6.1)], 0.14, m["trim"])
    box((0, 1.8, -5.6), (5.2, 0.7, 0.5), m["trim"], bevel=0.15)
    flares(m["trim"], 2.66, 1.72, 0.2)
    # Side steps and the orange glow line along the flanks.
    box((-2.75, 1.35, 0), (0.45, 0.25, 4.6), m["trim"], bevel=0.06, mirror=True)
    box((-2.62, 2.7, 0), (0.08, 0.22, 3.4), m["glow"], bevel=0.03, mirror=True)
    # The same glow across the tailgate, what the chase camera sees most.
    box((0, 2.95, -5.42), (2.2, 0.2, 0.08), m["glow"], bevel=0.03)
    box((0, 5.15, 1.9), (3.6, 0.3, 0.45), m["dark"], bevel=0.06)
    roof = material_from("basalt_roof", "glow_gold")
    for x in (-1.2, 0, 1.2):
        box((x, 5.15, 2.15), (0.8, 0.22, 0.1), roof, bevel=0.02)
    lights(m, 5.5, -5.5, 2.8, 1.75, size=(0.9, 0.55, 0.2), rear_size=(0.5, 0.8, 0.2))
    return body


def zephyra_car(g, m):
    """A low racer: long nose, bubble canopy, a rear wing on struts."""
    w = 2.5
    profile = [(5.6, 1.25, 1.75, w * 0.78, 1.8, w * 0.55), (5.0, 1.15, 2.05, w * 0.95, 2.1, w * 0.7),
               (3.6, 1.1, 2.35, w, 2.4, w * 0.7), (1.8, 1.1, 2.45, w, 2.5, w * 0.62),
               (1.2, 1.1, 2.5, w, 3.5, w * 0.5), (-0.8, 1.1, 2.5, w, 3.65, w * 0.48),
               (-2.2, 1.1, 2.55, w, 2.95, w * 0.5), (-3.6, 1.1, 2.6, w, 2.65, w * 0.75),
               (-5.0, 1.2, 2.55, w * 0.97, 2.6, w * 0.8), (-5.6, 1.35, 2.35, w * 0.85, 2.4, w * 0.7)]
    cabin = {"sides": {4, 5}, "screens": {3, 4, 5}}
    body = body_of(stations_from(profile), cabin, m, CAR_WHEELS, 1.5, ARCH_Y, 1.85)
    # Splitter, side pods and the wing, in the blue trim.
    box((0, 1.15, 5.55), (4.6, 0.15, 1.0), m["trim"], bevel=0.05)
    box((-2.55, 1.45, 0.2), (0.3, 0.5, 3.6), m["trim"], bevel=0.12, mirror=True)
    box((0, 3.55, -5.1), (5.4, 0.18, 1.3), m["trim"], rot=(-6, 0, 0), bevel=0.06)
    box((-2.65, 3.25, -5.1), (0.12, 0.8, 1.4), m["trim"], bevel=0.04, mirror=True)
    box((-1.5, 2.95, -5.0), (0.22, 0.9, 0.5), m["dark"], rot=(-15, 0, 0), bevel=0.05, mirror=True)
    # Its glow: a stripe down the nose and along the sills.
    box((0, 2.52, 3.3), (0.7, 0.06, 4.2), m["glow"], bevel=0.02)
    box((-2.52, 1.6, 0.2), (0.06, 0.1, 3.2), m["glow"], bevel=0.02, mirror=True)
    lights(m, 5.35, -5.6, 2.0, 1.55, size=(1.1, 0.3, 0.35), rear_size=(1.6, 0.2, 0.2))
    return body


def verdant_car(g, m):
    """A rounded jeep: soft fenders, open top under a roll cage, spare wheel."""
    w = 2.5
    profile = [(5.0, 1.4, 2.8, w * 0.85, 2.85, w * 0.75), (4.6, 1.3, 3.2, w * 0.98, 3.25, w * 0.78),
               (2.6, 1.3, 3.35, w, 3.4, w * 0.78), (1.4, 1.3, 3.35, w, 3.4, w * 0.8),
               (-4.4, 1.3, 3.3, w, 3.4, w * 0.9), (-4.9, 1.4, 3.1, w * 0.95, 3.2, w * 0.85)]
    cabin = {"sides": set(), "screens": set()}
    body = body_of([section(*row, soft=0.45) for row in profile], cabin, m, CAR_WHEELS, 1.55, ARCH_Y, 1.85)
    # A folding screen in a frame, then the open top: a dark tub with the seats in it.
    box((0, 4.15, 1.35), (4.0, 1.3, 0.08), m["glass"], rot=(-15, 0, 0), bevel=0.02)
    tube([(-2.1, 3.35, 1.2), (-2.05, 4.85, 1.5), (2.05, 4.85, 1.5), (2.1, 3.35, 1.2)], 0.1, m["trim"])
    box((0, 3.4, -1.6), (4.2, 0.25, 5.0), m["dark"], bevel=0.08)
    for z in (0.0, -2.4):
        box((-1.0, 3.9, z), (1.3, 1.2, 1.0), m["trim"], bevel=0.25, mirror=True)
    # The roll cage over it, in bent bars of the bark trim.
    for z in (1.0, -1.5, -4.0):
        tube([(-2.25, 3.4, z), (-2.1, 4.8, z), (-1.4, 5.1, z), (1.4, 5.1, z), (2.1, 4.8, z), (2.25, 3.4, z)],
             0.16, m["trim"])
    for x in (-1.85, 1.85):
        tube([(x, 5.05, 1.0), (x, 5.05, -4.0)], 0.14, m["trim"])
    # Fender flares, the bumpers, the spare wheel and the leaf on the bonnet.
    flares(m["trim"], 2.62, 1.7, 0.22)
    box((0, 1.7, 5.1), (5.0, 0.7, 0.6), m["trim"], bevel=0.2)
    box((0, 1.7, -5.0), (5.0, 0.7, 0.6), m["trim"], bevel=0.2)
    # The spare on the tailgate, its face to the back.
    behind = Matrix.Translation(b((0, 3.1, -5.75))) @ Matrix.Rotation(math.radians(90), 4, "Z")
    for p in wheel_parts(m, 1.0, 0.7, 5, segments=14):
        p.matrix_world = behind @ p.matrix_world
    feature("sphere", (0, 3.42, 3.1), (1.3, 0.12, 2.0), m["glow"], JOINT, segments=10)
    lights(m, 4.95, -5.05, 2.6, 1.6, size=(0.8, 0.8, 0.2), rear_size=(0.6, 0.5, 0.2))
    return body


def voltaic_car(g, m):
    """A muscle car: long bonnet with a scoop, fastback roof, bolts of light."""
    w = 2.6
    profile = [(5.5, 1.3, 2.45, w * 0.95, 2.5, w * 0.85), (5.2, 1.2, 2.7, w, 2.75, w * 0.88),
               (2.2, 1.2, 2.8, w, 2.85, w * 0.85), (0.9, 1.2, 2.85, w, 2.9, w * 0.8),
               (0.2, 1.2, 2.85, w, 4.0, w * 0.72), (-1.4, 1.2, 2.9, w, 4.05, w * 0.72),
               (-3.4, 1.2, 2.95, w, 3.15, w * 0.85), (-5.2, 1.2, 2.9, w, 2.95, w * 0.9),
               (-5.5, 1.3, 2.7, w * 0.95, 2.75, w * 0.85)]
    cabin = {"sides": {4, 5}, "screens": {3, 5}}
    body = body_of(stations_from(profile), cabin, m, CAR_WHEELS, 1.5, ARCH_Y, 1.9)
    box((0, 3.0, 2.6), (1.6, 0.45, 2.2), m["trim"], bevel=0.15)
    box((0, 3.0, 3.72), (1.3, 0.3, 0.06), m["dark"], bevel=0.02)
    box((0, 1.75, 5.65), (5.4, 0.5, 0.4), m["chrome"], bevel=0.12)
    box((0, 1.75, -5.6), (5.4, 0.5, 0.4), m["chrome"], bevel=0.12)
    box((0, 2.2, 5.55), (3.0, 0.6, 0.1), m["dark"], bevel=0.03)
    box((0, 2.98, -5.35), (5.0, 0.22, 0.7), m["trim"], bevel=0.05)
    # Lightning bolts over the bonnet and down the flanks.
    for x, z, rot in ((-1.55, 3.4, 25), (-1.25, 1.7, -25), (-1.55, 0.1, 25)):
        box((x, 2.83, z), (0.35, 0.06, 1.9), m["glow"], rot=(0, rot, 0), bevel=0.02, mirror=True)
    for z, rot in ((2.6, 20), (0.4, -20), (-1.8, 20)):
        box((-2.62, 2.15, z), (0.06, 0.22, 2.4), m["glow"], rot=(rot, 0, 0), bevel=0.02, mirror=True)
    disc((-1.6, 1.55, -5.75), 0.28, 0.8, m["chrome"], axis="z", mirror=True)
    lights(m, 5.5, -5.5, 2.3, 1.7, size=(1.0, 0.4, 0.2), rear_size=(1.4, 0.35, 0.2))
    return body


CARS = {"basalt": basalt_car, "zephyra": zephyra_car, "verdant": verdant_car, "voltaic": voltaic_car}
SPOKES = {"basalt": 6, "zephyra": 10, "verdant": 5, "voltaic": 5}


def giant_car(g):
    reset()
    m = mats_of(g.key, g.body, g.trim, g.accent, g.eyes)
    before = set(bpy.context.scene.objects)
    CARS[g.key](g, m)
    body = export(new_parts(before), "Body")
    write([body], os.path.join(OUT, g.key + "_car.glb"))
    reset()
    m = mats_of(g.key, g.body, g.trim, g.accent, g.eyes)
    # The greybox wheel's size: 2.2 across, 1.0 wide (the kit's wheelRadius is 1.1 of these).
    wheel = export(wheel_parts(m, 1.1, 1.0, SPOKES[g.key]), "Wheel")
    write([wheel], os.path.join(OUT, g.key + "_wheel.glb"))


# The police car and the drone, in the enemy prefabs' units.

CRUISER_WHEELS = [(-2.2, 3.1), (2.2, 3.1), (-2.2, -3.1), (2.2, -3.1)]


def cruiser(k):
    reset()
    m = mats_of("cruiser", (0.95, 0.95, 0.97), k.body, (0.7, 0.72, 0.75), "glow_white")
    doors = material("cruiser_doors", k.body, rough=0.35, metal=0.3)
    before = set(bpy.context.scene.objects)
    w = 2.3
    profile = [(4.8, 0.85, 1.95, w * 0.9, 2.0, w * 0.8), (4.5, 0.75, 2.2, w, 2.25, w * 0.86),
               (1.6, 0.75, 2.4, w, 2.45, w * 0.85), (0.9, 0.75, 2.4, w, 3.55, w * 0.74),
               (-0.2, 0.75, 2.4, w, 3.65, w * 0.74), (-0.4, 0.75, 2.4, w, 3.65, w * 0.74),
               (-2.0, 0.75, 2.4, w, 3.55, w * 0.74), (-2.9, 0.75, 2.45, w, 2.5, w * 0.85),
               (-4.5, 0.75, 2.45, w, 2.5, w * 0.86), (-4.8, 0.85, 2.25, w * 0.9, 2.3, w * 0.8)]
    cabin = {"sides": {3, 5}, "screens": {2, 6}}
    shell = body_of(stations_from(profile), cabin, m, CRUISER_WHEELS, 1.15, 0.9, 1.6)
    # The doors in the force's dark blue: faces low on the flanks between the arches.
    shell.data.materials.append(doors)
    door = len(shell.data.materials) - 1
    for poly in shell.data.polygons:
        c = poly.center
        if poly.material_index == 0 and abs(c.x) > 1.9 and -1.9 < -c.y < 1.9 and 0.9 < c.z < 2.35:
            poly.material_index = door
    # Push bar, bumpers, mirrors.
    box((0, 1.1, 4.95), (4.4, 0.5, 0.4), m["dark"], bevel=0.12)
    box((0, 1.1, -4.95), (4.4, 0.5, 0.4), m["dark"], bevel=0.12)
    tube([(-1.3, 0.9, 5.3), (-1.2, 2.2, 5.3), (1.2, 2.2, 5.3), (1.3, 0.9, 5.3)], 0.12, m["dark"])
    box((-2.4, 2.6, 1.0), (0.4, 0.25, 0.2), m["dark"], bevel=0.05, mirror=True)
    # The light bar: a dark base with a red lens on the left and a blue one on the right.
    box((0, 3.75, -0.3), (3.4, 0.2, 0.8), m["dark"], bevel=0.05)
    box((-0.85, 3.95, -0.3), (1.5, 0.3, 0.7), material_from("cruiser_red", "glow_red"), bevel=0.1)
    box((0.85, 3.95, -0.3), (1.5, 0.3, 0.7), material_from("cruiser_blue", "glow_blue"), bevel=0.1)
    lights(m, 4.85, -4.85, 1.85, 1.55, size=(0.9, 0.35, 0.15), rear_size=(0.9, 0.35, 0.15))
    body = export(new_parts(before), "Body")
    write([body], os.path.join(OUT, "cruiser.glb"))
    reset()
    m = mats_of("cruiser", (0.95, 0.95, 0.97), k.body, (0.7, 0.72, 0.75), "glow_white")
    # 1.8 across, 0.8 wide: the prefab's wheel objects turn it as the car goes.
    wheel = export(wheel_parts(m, 0.9, 0.8, 5, segments=14), "Wheel")
    write([wheel], os.path.join(OUT, "cruiser_wheel.glb"))


def drone(k):
    reset()
    m = {
        "body": material("drone_body", k.body, rough=0.4, metal=0.6),
        "trim": material("drone_trim", (0.55, 0.57, 0.6), rough=0.3, metal=0.8),
        "dark": material("drone_dark", (0.07, 0.07, 0.08), rough=0.6, metal=0.3),
        "glow": material_from("drone_glow", "glow_magenta"),
    }
    before = set(bpy.context.scene.objects)
    # A flattened, bevelled shell with a panel seam, a sensor eye below the front.
    feature("cylinder", (0, 0, 0), (3.2, 1.2, 3.2), m["body"], JOINT, bevel=0.45, segments=12)
    feature("cylinder", (0, 0.75, 0), (2.0, 0.5, 2.0), m["trim"], JOINT, bevel=0.2, segments=12, levels=0)
    feature("cylinder", (0, -0.05, 0), (3.35, 0.12, 3.35), m["dark"], JOINT, bevel=0.03, segments=16, levels=0)
    feature("sphere", (0, -0.55, 1.2), (1.1, 0.9, 0.8), m["dark"], JOINT, segments=12)
    feature("sphere", (0, -0.6, 1.55), (0.6, 0.5, 0.25), m["glow"], JOINT, segments=10)
    box((-0.9, 0.3, -1.5), (0.3, 0.12, 0.1), m["glow"], bevel=0.02, mirror=True)
    body = export(new_parts(before), "Body")
    before = set(bpy.context.scene.objects)
    # Four arms out to the rotors' motors.
    for x, z in ((-2.6, -2.6), (-2.6, 2.6)):
        rot = 45 if x * z > 0 else -45
        box((x / 2, 0.05, z / 2), (0.45, 0.3, 3.4), m["trim"], rot=(0, rot, 0), bevel=0.08, mirror=True)
        disc((x, 0.15, z), 0.3, 0.6, m["dark"], axis="y", mirror=True)
        box((x, -0.25, z), (0.18, 0.08, 0.18), m["glow"], bevel=0.02, mirror=True)
    arms = export(new_parts(before), "Arms")
    write([body, arms], os.path.join(OUT, "drone.glb"))
    reset()
    before = set(bpy.context.scene.objects)
    rotor = {"blade": material("rotor_blade", (0.8, 0.8, 0.85), rough=0.4, metal=0.4),
             "hub": material("rotor_hub", (0.1, 0.1, 0.11), rough=0.5, metal=0.6)}
    disc((0, 0.02, 0), 0.18, 0.2, rotor["hub"], axis="y", segments=8)
    for side in (-1, 1):
        # Each blade pitched its own way, tapered to the tip.
        box((side * 0.85, 0, 0), (1.5, 0.06, 0.32), rotor["blade"], rot=(side * 10, 0, 0), bevel=0.02)
        box((side * 1.5, 0, 0), (0.3, 0.05, 0.3), rotor["blade"], rot=(side * 10, 0, 0), bevel=0.1)
    write([export(new_parts(before), "Rotor")], os.path.join(OUT, "drone_rotor.glb"))


def main():
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for g in make_mission.GIANTS:
        if not only or g.key in only:
            giant_car(g)
    kinds = make_mission.ENEMY_KINDS
    if not only or "cruiser" in only:
        cruiser(kinds["cruiser"])
    if not only or "drone" in only:
        drone(kinds["drone"])


main()
