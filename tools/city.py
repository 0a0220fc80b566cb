"""The city of the mission scene: the street grid, its districts and buildings, the pools.
"""

import city_districts
from city_districts import CITY_HALF, City, ROAD_HALF, ROAD_LINES, WALL, building
from materials import reflecting_pool
from scene_nodes import Node, mesh


# Props the hero's camera fades when they stand in its way (it pulls in for walls).
FADING_PROPS = ("Tree", "PlanterTree", "Planter", "Lamp", "LampGlow", "Searchlight", "SignPost", "Sign", "Bollard")


def fading_props(city_root):
    return [n for n in city_root.walk() if n.name.rstrip("0123456789") in FADING_PROPS]


def build_city():
    city = City()
    root = Node("City")
    ground = root.child("Ground", position=[0, -0.5, 0])
    ground.comp("BoxCollider", size=[CITY_HALF * 2, 1, CITY_HALF * 2])
    mesh(ground, "Surface", "box", (0, 0, 0), (CITY_HALF * 2, 1, CITY_HALF * 2), (0.5, 0.51, 0.5), shadows=False,
         material="pavement")
    roads = root.child("Roads")
    for i, c in enumerate(ROAD_LINES):
        for axis in ("X", "Z"):
            size = (2 * ROAD_HALF, 1, 2 * CITY_HALF) if axis == "Z" else (2 * CITY_HALF, 1, 2 * ROAD_HALF)
            pos = (c, 0.02, 0) if axis == "Z" else (0, 0.025, c)
            mesh(roads, "Road%s%d" % (axis, i), "plane", pos, size, (0.22, 0.22, 0.24), shadows=False,
                 material="asphalt")
            line = (0.5, 1, 2 * CITY_HALF) if axis == "Z" else (2 * CITY_HALF, 1, 0.5)
            for k, off in enumerate((-0.5, 0.5)):
                lp = (c + off, 0.04, 0) if axis == "Z" else (0, 0.045, c + off)
                mesh(roads, "Line%s%d_%d" % (axis, i, k), "plane", lp, line, (0.9, 0.75, 0.2), shadows=False)
    city_districts.build_districts(root, city)
    rng = city.rng
    # The skyline around the city, taller, as its edge.
    edge = root.child("Skyline")
    k = 0
    # The south edge is the harbour's sea.
    for side in ("N", "E", "W"):
        for i in range(12):
            along = -264 + i * 48
            across = 282 if side in ("N", "E") else -282
            cx, cz = (along, across) if side == "N" else (across, along)
            if cz < city_districts.SEA_EDGE:
                continue
            building(edge, city, "Tower%d" % k, cx, cz, 40, 40, rng.choice([40, 48, 56, 64, 72, 80]))
            k += 1
    # Invisible walls keep flying giants over the city.
    walls = root.child("Walls")
    for name, pos, size in (("North", (0, 100, WALL), (2 * WALL, 200, 4)), ("South", (0, 100, -WALL), (2 * WALL, 200, 4)),
                            ("East", (WALL, 100, 0), (4, 200, 2 * WALL)), ("West", (-WALL, 100, 0), (4, 200, 2 * WALL))):
        walls.child(name, position=list(pos)).comp("BoxCollider", size=list(size))
    # The central plaza: a fountain and benches, walked through by giants.
    square = root.child("Square")
    mesh(square, "Basin", "cylinder", (0, 0.5, 0), (18, 1.0, 18), (0.7, 0.7, 0.68))
    mesh(square, "Water", "cylinder", (0, 0.9, 0), (16, 0.2, 16), (0.3, 0.56, 0.8), shadows=False, material="water")
    mesh(square, "Column", "cylinder", (0, 4, 0), (2, 7, 2), (0.75, 0.74, 0.7))
    mesh(square, "Orb", "sphere", (0, 8.5, 0), (3, 3, 3), material="glow_gold", shadows=False)
    reflecting_pool(square)
    return root, city
