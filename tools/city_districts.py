"""The city's districts, each on its own blocks of the street grid.

The street grid, its buildings and trees, and the districts. Imported by
tools/city.py and tools/levels.py; every solid thing is added to the city's footprints,
so that the missions' spots can be checked against it.

    downtown   the four blocks round the central square: towers, paved plazas
    park       the west blocks: lawns, woods, a pond, a bandstand
    industrial the east blocks: warehouses, chimneys, tanks, containers
    harbour    the south blocks and the sea beyond: containers, cranes, ships
    highway    the north blocks: an interchange of raised roads on pillars
    prison     the north-west block: walls, watchtowers, a cell house
    rooftops   the north-east and south-east blocks: tall flat roofs for flying
"""

import math
import random

from scene_nodes import BASE_SIZE, mesh, rgba

ROAD_LINES = [-240, -120, 0, 120, 240]
ROAD_HALF = 14
BLOCKS = [-180, -60, 60, 180]
CITY_HALF = 320
WALL = 305


class City:
    def __init__(self):
        self.footprints = []  # (min x, min z, max x, max z) of every solid building
        self.rng = random.Random(7)

    def clear_of_buildings(self, x, z, margin):
        return all(not (a - margin < x < c + margin and b - margin < z < d + margin)
                   for a, b, c, d in self.footprints)


BUILDING_COLORS = [(0.62, 0.6, 0.56), (0.5, 0.54, 0.6), (0.7, 0.66, 0.58), (0.45, 0.47, 0.5),
                   (0.66, 0.55, 0.47), (0.56, 0.62, 0.6), (0.74, 0.72, 0.68), (0.4, 0.42, 0.48)]


def building(parent, city, name, cx, cz, w, d, h):
    rng = city.rng
    b = parent.child(name, position=[cx, 0, cz])
    color = BUILDING_COLORS[rng.randrange(len(BUILDING_COLORS))]
    body = b.child("Body", position=[0, h / 2, 0], scale=[w, h, d])
    body.comp("BoxCollider", size=[1, 1, 1])
    # The facade texture draws a window per floor and bay.
    body.comp("MeshRenderer", mesh="box", material="facade", color=rgba(color))
    mesh(b, "Roof", "box", (0, h + 0.3, 0), (w + 0.8, 0.6, d + 0.8), [c * 0.8 for c in color], material="roof")
    if rng.random() < 0.6:
        mesh(b, "Unit", "box", (rng.uniform(-w / 4, w / 4), h + 1.6, rng.uniform(-d / 4, d / 4)),
             (w * 0.3, 2.2, d * 0.25), (0.55, 0.55, 0.55))
    if h > 45 and rng.random() < 0.7:
        mesh(b, "Mast", "cylinder", (0, h + 4, 0), (0.5, 8, 0.5), (0.7, 0.7, 0.72))
        mesh(b, "Beacon", "sphere", (0, h + 8.2, 0), (1, 1, 1), material="glow_red", shadows=False)
    city.footprints.append((cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2))


def tree(parent, name, x, z, rng):
    t = parent.child(name, position=[x, 0, z])
    h = rng.uniform(5, 8)
    mesh(t, "Trunk", "cylinder", (0, h / 2, 0), (0.9, h, 0.9), (0.4, 0.28, 0.17))
    mesh(t, "Crown", "sphere", (0, h + 2, 0), (5.5, 4.8, 5.5), (0.2 + rng.uniform(0, 0.1), 0.45, 0.18))


DISTRICTS = {
    (-60, -60): "downtown", (60, -60): "downtown", (-60, 60): "downtown", (60, 60): "downtown",
    (-180, -60): "park", (-180, 60): "park",
    (180, -60): "industrial", (180, 60): "industrial",
    (-180, -180): "harbour", (-60, -180): "harbour", (60, -180): "harbour",
    (-60, 180): "highway", (60, 180): "highway",
    (-180, 180): "prison",
    (180, 180): "rooftops", (180, -180): "rooftops",
}

# Where each district's picture is taken from (camera position, point looked at).
VIEWS = {
    "downtown": ((-20, 40, -130), (40, 20, -20)),
    "park": ((-110, 35, -120), (-180, 5, -40)),
    "industrial": ((110, 40, -110), (185, 10, -40)),
    "harbour": ((-60, 45, -110), (-80, 5, -240)),
    "highway": ((-40, 45, 100), (10, 20, 185)),
    "prison": ((-120, 55, 100), (-180, 5, 180)),
    "rooftops": ((110, 80, 110), (185, 45, 190)),
}

SEA_EDGE = -254        # the quay: water from here to the city's end
HIGHWAY_DECK = 26      # the main deck's underside
HIGHWAY_UPPER = 36     # the crossing deck's underside
PRISON_WALL = 13
# The roofs the key missions use: name -> (x, z, roof height).
ROOFS = {}


def solid(parent, city, name, shape, pos, size, color=None, material=None, rot=None):
    """A mesh with a box collider of its size, counted in the footprints."""
    node = mesh(parent, name, shape, pos, size, color, rot=rot, material=material)
    node.comp("BoxCollider", size=list(BASE_SIZE[shape]))
    x, _, z = pos
    city.footprints.append((x - size[0] / 2, z - size[2] / 2, x + size[0] / 2, z + size[2] / 2))
    return node


def paving(block, bx, bz, color, size=92):
    mesh(block, "Paving", "plane", (bx, 0.03, bz), (size, 1, size), color, shadows=False, material="pavement")


# ---------------------------------------------------------------------------

def downtown(block, city, bx, bz):
    sx, sz = (1 if bx > 0 else -1), (1 if bz > 0 else -1)
    paving(block, bx, bz, (0.66, 0.64, 0.6))
    # One tower at the block's outer corner; the rest is a plaza to fight in.
    h = {(60, 60): 96, (-60, 60): 84, (60, -60): 78, (-60, -60): 90}[(bx, bz)]
    building(block, city, "Tower", bx + sx * 24, bz + sz * 24, 40, 40, h)
    mesh(block, "Crown", "box", (bx + sx * 24, h + 3, bz + sz * 24), (30, 6, 30), material="glow_gold",
            shadows=False)
    for i in range(4):
        x = bx - sx * 30 + sx * i * 14
        mesh(block, "Lamp%d" % i, "cylinder", (x, 4, bz - sz * 40), (0.5, 8, 0.5), (0.25, 0.25, 0.28))
        mesh(block, "LampGlow%d" % i, "sphere", (x, 8.3, bz - sz * 40), (1.2, 1.2, 1.2), material="glow_white",
                shadows=False)
    mesh(block, "Planter", "cylinder", (bx - sx * 20, 0.6, bz - sz * 14), (8, 1.2, 8), (0.5, 0.48, 0.45))
    tree(block, "PlanterTree", bx - sx * 20, bz - sz * 14, city.rng)


def park(block, city, bx, bz):
    mesh(block, "Lawn", "plane", (bx, 0.03, bz), (92, 1, 92), (0.34, 0.58, 0.26), shadows=False, material="grass")
    mesh(block, "PathX", "plane", (bx, 0.045, bz), (92, 1, 6), (0.72, 0.64, 0.48), shadows=False)
    mesh(block, "PathZ", "plane", (bx, 0.045, bz), (6, 1, 92), (0.72, 0.64, 0.48), shadows=False)
    rng = city.rng
    k = 0
    for ox in (-38, -26, 26, 38):
        for oz in (-38, -24, 24, 38):
            if rng.random() < 0.8:
                tree(block, "Tree%d" % k, bx + ox + rng.uniform(-3, 3), bz + oz + rng.uniform(-3, 3), rng)
                k += 1
    if bz > 0:
        mesh(block, "PondRim", "cylinder", (bx + 20, 0.2, bz - 20), (26, 0.4, 26), (0.55, 0.52, 0.46),
                shadows=False)
        mesh(block, "Pond", "cylinder", (bx + 20, 0.3, bz - 20), (23, 0.2, 23), (0.24, 0.5, 0.66), shadows=False,
                material="water")
    else:
        stand = block.child("Bandstand", position=[bx - 20, 0, bz + 20])
        mesh(stand, "Floor", "cylinder", (0, 0.4, 0), (16, 0.8, 16), (0.8, 0.78, 0.72))
        for i in range(6):
            a = 2 * math.pi * i / 6
            mesh(stand, "Post%d" % i, "cylinder", (7 * math.cos(a), 4, 7 * math.sin(a)), (0.5, 7, 0.5),
                    (0.95, 0.95, 0.92))
        mesh(stand, "Roof", "cone", (0, 9, 0), (18, 4, 18), (0.7, 0.2, 0.18))


def industrial(block, city, bx, bz):
    paving(block, bx, bz, (0.42, 0.41, 0.38))
    # Two warehouses with a yard between them, a chimney and a tank at its ends.
    for i, oz in enumerate((-34, 34)):
        solid(block, city, "Warehouse%d" % i, "box", (bx, 8, bz + oz), (60, 16, 20), (0.55, 0.33, 0.22))
        mesh(block, "Roof%d" % i, "box", (bx, 16.6, bz + oz), (62, 1.2, 22), (0.3, 0.32, 0.34))
        face = bz + oz - 10.1 * (1 if oz > 0 else -1)
        for d in range(3):
            mesh(block, "Door%d_%d" % (i, d), "box", (bx - 18 + d * 18, 5, face), (10, 10, 0.3),
                    (0.25, 0.26, 0.27), shadows=False)
    sz = 1 if bz > 0 else -1
    chimney = (bx + 40, bz + sz * 34)
    solid(block, city, "Chimney", "cylinder", (chimney[0], 22, chimney[1]), (6, 44, 6), (0.5, 0.32, 0.26))
    for j in range(3):
        mesh(block, "Band%d" % j, "cylinder", (chimney[0], 30 + 5 * j, chimney[1]), (6.3, 1.2, 6.3),
                (0.9, 0.9, 0.88) if j % 2 == 0 else (0.8, 0.2, 0.15))
    tank = (bx - 40, bz - sz * 34)
    solid(block, city, "Tank", "cylinder", (tank[0], 7, tank[1]), (10, 14, 10), (0.7, 0.72, 0.7))
    mesh(block, "TankTop", "sphere", (tank[0], 14, tank[1]), (10, 4, 10), (0.7, 0.72, 0.7))
    for j in range(4):
        mesh(block, "Pipe%d" % j, "cylinder", (bx - 30 + j * 20, 19, bz + sz * 34), (1.2, 5, 1.2),
                (0.6, 0.6, 0.6))


def harbour(block, city, bx, bz):
    paving(block, bx, bz, (0.5, 0.5, 0.5))
    colors = [(0.8, 0.25, 0.15), (0.15, 0.35, 0.65), (0.2, 0.55, 0.3), (0.85, 0.6, 0.1), (0.5, 0.5, 0.55)]
    rng = city.rng
    # Container stacks in two rows, a lane between them.
    for row, oz in enumerate((-30, 30)):
        for col, ox in enumerate((-30, 0, 30)):
            if (row + col + int(bx)) % 3 == 0:
                continue
            stack = rng.choice([1, 2, 3])
            for level in range(stack):
                solid(block, city, "Container%d_%d_%d" % (row, col, level), "box",
                      (bx + ox, 3 + level * 6.2, bz + oz), (24, 6, 10), colors[rng.randrange(len(colors))])


def harbour_front(root, city):
    """The sea south of the quay, its cranes and ships."""
    front = root.child("Harbour")
    depth = CITY_HALF - abs(SEA_EDGE)
    mesh(front, "Sea", "box", (0, 0.08, SEA_EDGE - depth / 2), (CITY_HALF * 2, 0.2, depth), (0.16, 0.4, 0.58),
            shadows=False, material="water")
    mesh(front, "Quay", "box", (0, 0.3, SEA_EDGE + 1), (CITY_HALF * 2, 0.6, 3), (0.45, 0.42, 0.38))
    for i, x in enumerate(range(-280, 300, 40)):
        mesh(front, "Bollard%d" % i, "cylinder", (x, 1.0, SEA_EDGE + 2), (1.0, 1.4, 1.0), (0.2, 0.2, 0.22))
    for i, x in enumerate((-200, -110, -20, 70)):
        crane = front.child("Crane%d" % i, position=[x, 0, SEA_EDGE + 8])
        for j, (lx, lz) in enumerate(((-6, -4), (6, -4), (-6, 4), (6, 4))):
            leg = mesh(crane, "Leg%d" % j, "box", (lx, 18, lz), (1.6, 36, 1.6), (0.9, 0.6, 0.1))
            leg.comp("BoxCollider", size=[1, 1, 1])
            city.footprints.append((x + lx - 0.8, SEA_EDGE + 8 + lz - 0.8, x + lx + 0.8, SEA_EDGE + 8 + lz + 0.8))
        mesh(crane, "Cab", "box", (0, 38, 0), (14, 5, 10), (0.85, 0.55, 0.1))
        mesh(crane, "Boom", "box", (0, 41, -22), (3, 2.5, 60), (0.9, 0.6, 0.1))
        mesh(crane, "Counter", "box", (0, 40, 12), (8, 6, 6), (0.3, 0.3, 0.32))
        mesh(crane, "Cable", "cylinder", (0, 30, -40), (0.3, 20, 0.3), (0.15, 0.15, 0.15))
        mesh(crane, "Hook", "box", (0, 19.5, -40), (3, 1.5, 3), (0.2, 0.2, 0.2))
    for i, (x, z, length) in enumerate(((-150, -290, 90), (90, -288, 110))):
        ship = front.child("Ship%d" % i, position=[x, 0, z])
        mesh(ship, "Hull", "box", (0, 3, 0), (length, 8, 22), (0.15, 0.18, 0.25))
        mesh(ship, "Stripe", "box", (0, 6.5, 0), (length + 0.4, 1, 22.4), (0.75, 0.15, 0.12))
        mesh(ship, "Bridge", "box", (length / 2 - 14, 12, 0), (14, 10, 18), (0.92, 0.92, 0.9))
        for c in range(int(length // 26)):
            mesh(ship, "Load%d" % c, "box", (-length / 2 + 16 + c * 24, 10, 0), (20, 6, 16),
                    [(0.8, 0.25, 0.15), (0.15, 0.35, 0.65), (0.85, 0.6, 0.1)][c % 3])


def highway(root, city):
    """A raised east-west road over the north blocks, crossed by a higher north-south one."""
    hw = root.child("Highway")
    z = 180
    deck = hw.child("Deck", position=[0, HIGHWAY_DECK + 1, z])
    length = 200
    mesh(deck, "Slab", "box", (0, 0, 0), (length, 2, 22), (0.35, 0.35, 0.37)).comp("BoxCollider", size=[1, 1, 1])
    mesh(deck, "Asphalt", "box", (0, 1.05, 0), (length, 0.1, 20), (0.2, 0.2, 0.22), shadows=False,
            material="asphalt")
    for side in (-1, 1):
        mesh(deck, "Barrier%d" % (side + 1), "box", (0, 2, side * 10.6), (length, 2, 0.8), (0.75, 0.75, 0.72))
        mesh(deck, "End%d" % (side + 1), "box", (side * (length / 2 - 1), 2.5, 0), (2, 3, 22),
                (0.9, 0.75, 0.15))
    mesh(deck, "Line", "box", (0, 1.12, 0), (length, 0.05, 0.5), (0.95, 0.85, 0.2), shadows=False)
    for i, x in enumerate(range(-90, 91, 30)):
        if x == 0:
            continue
        pillar = (x, z)
        mesh(hw, "Pillar%d" % i, "box", (pillar[0], HIGHWAY_DECK / 2, pillar[1]), (4, HIGHWAY_DECK, 6),
                (0.55, 0.55, 0.55)).comp("BoxCollider", size=[1, 1, 1])
        city.footprints.append((x - 2, z - 3, x + 2, z + 3))
    cross = hw.child("Crossing", position=[0, HIGHWAY_UPPER + 1, 215])
    mesh(cross, "Slab", "box", (0, 0, 0), (22, 2, 120), (0.38, 0.38, 0.4)).comp("BoxCollider", size=[1, 1, 1])
    mesh(cross, "Asphalt", "box", (0, 1.05, 0), (20, 0.1, 120), (0.15, 0.15, 0.17), shadows=False)
    for side in (-1, 1):
        mesh(cross, "Barrier%d" % (side + 1), "box", (side * 10.6, 2, 0), (0.8, 2, 120), (0.75, 0.75, 0.72))
    for i, pz in enumerate((235, 265)):
        mesh(hw, "Tower%d" % i, "box", (0, HIGHWAY_UPPER / 2, pz), (6, HIGHWAY_UPPER, 4),
                (0.5, 0.5, 0.52)).comp("BoxCollider", size=[1, 1, 1])
        city.footprints.append((-3, pz - 2, 3, pz + 2))
    for i, (x, zz) in enumerate(((-90, 150), (-60, 212), (60, 150), (90, 212))):
        mesh(hw, "Sign%d" % i, "box", (x, 10, zz), (12, 4, 0.5), (0.1, 0.45, 0.25))
        mesh(hw, "SignPost%d" % i, "cylinder", (x, 4, zz), (0.5, 8, 0.5), (0.6, 0.6, 0.62))
    for bx in (-60, 60):
        mesh(hw, "Asphalt%d" % (bx + 60), "plane", (bx, 0.03, z), (92, 1, 92), (0.22, 0.22, 0.24), shadows=False)


def prison(block, city, bx, bz):
    paving(block, bx, bz, (0.5, 0.47, 0.42))
    half = 40
    wall = (0.6, 0.58, 0.55)
    gate = 12
    for name, pos, size in (
            ("WallN", (bx, PRISON_WALL / 2, bz + half), (2 * half, PRISON_WALL, 3)),
            ("WallW", (bx - half, PRISON_WALL / 2, bz), (3, PRISON_WALL, 2 * half)),
            ("WallE", (bx + half, PRISON_WALL / 2, bz), (3, PRISON_WALL, 2 * half)),
            ("WallSW", (bx - (half + gate) / 2, PRISON_WALL / 2, bz - half), (half - gate, PRISON_WALL, 3)),
            ("WallSE", (bx + (half + gate) / 2, PRISON_WALL / 2, bz - half), (half - gate, PRISON_WALL, 3))):
        solid(block, city, name, "box", pos, size, wall)
    for i, (sx, sz) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
        x, z = bx + sx * half, bz + sz * half
        solid(block, city, "Watchtower%d" % i, "box", (x, 12, z), (7, 24, 7), (0.45, 0.43, 0.4))
        mesh(block, "Lookout%d" % i, "box", (x, 25.5, z), (10, 3, 10), (0.3, 0.3, 0.32))
        mesh(block, "Searchlight%d" % i, "sphere", (x - sx * 3, 27.5, z - sz * 3), (2, 2, 2), material="glow_white",
                shadows=False)
    solid(block, city, "CellHouse", "box", (bx, 9, bz + 25), (60, 18, 18), (0.52, 0.5, 0.47))
    for i in range(8):
        mesh(block, "Cell%d" % i, "box", (bx - 26 + i * 7.4, 9, bz + 15.9), (2.4, 3, 0.3), (0.1, 0.1, 0.12),
                shadows=False)
    mesh(block, "Yard", "plane", (bx, 0.045, bz - 8), (70, 1, 40), (0.62, 0.58, 0.5), shadows=False)
    mesh(block, "GateArch", "box", (bx, PRISON_WALL + 1.5, bz - half), (gate * 2 + 6, 3, 4), (0.35, 0.33, 0.3))


def rooftops(block, city, bx, bz):
    paving(block, bx, bz, (0.58, 0.57, 0.55))
    # Below the flight ceiling: a flying giant can land on every one.
    heights = {(180, 180): [48, 40, 44, 56], (180, -180): [44, 52, 38, 48]}[(bx, bz)]
    for i, (ox, oz) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
        cx, cz, h = bx + ox * 25, bz + oz * 25, heights[i]
        building(block, city, "Building%d" % i, cx, cz, 36, 36, h)
        name = "%s%d" % ("North" if bz > 0 else "South", i)
        ROOFS[name] = (cx, cz, h + 0.6)
        mesh(block, "Helipad%d" % i, "cylinder", (cx, h + 0.7, cz), (16, 0.2, 16),
                (0.85, 0.8, 0.2) if i % 2 else (0.3, 0.32, 0.35), shadows=False)
        mesh(block, "Tank%d" % i, "cylinder", (cx + 12, h + 4.5, cz + 12), (5, 7, 5), (0.45, 0.32, 0.22))
        mesh(block, "Light%d" % i, "sphere", (cx - 15, h + 1.5, cz - 15), (1.4, 1.4, 1.4), material="glow_red",
                shadows=False)
    # A footbridge between two roofs.
    a, b = heights[0], heights[1]
    mesh(block, "Bridge", "box", (bx - 25, min(a, b) - 4, bz), (6, 1.2, 18), (0.4, 0.42, 0.45))


BUILDERS = {"downtown": downtown, "park": park, "industrial": industrial, "harbour": harbour,
            "prison": prison, "rooftops": rooftops}


def build_districts(root, city):
    """The blocks of every district, then the harbour front and the highway."""
    blocks = root.child("Blocks")
    for (bx, bz), kind in sorted(DISTRICTS.items()):
        block = blocks.child("%s_%d_%d" % (kind.capitalize(), bx, bz))
        if kind in BUILDERS:
            BUILDERS[kind](block, city, bx, bz)
    harbour_front(root, city)
    highway(root, city)


def district_of(x, z):
    """The district a point of the street grid belongs to (its nearest block)."""
    bx = min(DISTRICTS, key=lambda b: (b[0] - x) ** 2 + (b[1] - z) ** 2)
    return DISTRICTS[bx]
