"""The objects of missions 1 to 20: their enemies in place with routes, pickups, keys and
stories.
"""

import math

import city_districts
from effects import particles, sparkle
from enemies import ENEMY_KINDS, PRISONER, person
from scene_nodes import Ref, mesh


def objective(hud, node, name):
    """A place the player must reach: gold on the minimap, and an arrow at the screen's edge while off it."""
    node.comp("MinimapMarker", target=Ref(node), color=[1, 0.85, 0.2, 1])
    hud.setdefault("objectives", []).append((node, name))


def pickup(parent, name, x, z, component, fields, item, y=0):
    """A trigger the hero walks into, with a bobbing, spinning look."""
    p = parent.child(name, position=[x, y, z])
    p.comp("BoxCollider", isTrigger=True, size=[9, 14, 9], center=[0, 7, 0])
    p.comp(component, **fields)
    p.comp("Animation", clip="fx_pickup_bob")
    holder = p.child("Item", position=[0, 5, 0])
    holder.comp("RotatingPart", speed=90, axis=[0, 1, 0])
    item(holder)
    # A ring of lights on the ground marks the spot.
    pad = p.child("Pad")
    for i in range(12):
        a = 2 * math.pi * i / 12
        mesh(pad, "Light%d" % i, "box", (3.6 * math.cos(a), 0.12, 3.6 * math.sin(a)), (0.7, 0.24, 0.7),
             material="glow_gold", rot=(0, -math.degrees(a), 0), shadows=False)
    sparkle(p.child("Glitter", position=[0, 1, 0]), (1.0, 0.95, 0.7), radius=3.5, rate=8, height=3)
    return p


def key_look(h):
    mesh(h, "Bow", "cylinder", (0, 1.6, 0), (2.4, 0.5, 2.4), material="glow_gold", rot=(90, 0, 0))
    mesh(h, "Shaft", "box", (0, -0.6, 0), (0.6, 3.6, 0.5), material="glow_gold")
    mesh(h, "Bit", "box", (0.7, -2.0, 0), (1.0, 0.7, 0.5), material="glow_gold")
    # A column of rising gold sparks marks it from afar.
    particles(h.child("Beam", position=[0, 3, 0]), (1.0, 0.85, 0.3, 1), rate=10, radius=0.6, velocity=[0, 6, 0],
              spread=0.3, lifetime=1.6, startSize=1.4, endSize=0.3, additive=True, texture="@spark",
              maxParticles=20)


def bottle_look(material):
    def look(h):
        mesh(h, "Flask", "sphere", (0, 0, 0), (2.6, 2.6, 2.6), material=material)
        mesh(h, "Neck", "cylinder", (0, 1.8, 0), (0.9, 1.4, 0.9), (0.85, 0.9, 0.95))
        mesh(h, "Cork", "cylinder", (0, 2.7, 0), (0.8, 0.5, 0.8), (0.5, 0.35, 0.2))
    return look


def health_look(h):
    mesh(h, "Bar", "box", (0, 0, 0), (3.4, 1.1, 1.1), material="glow_green")
    mesh(h, "Post", "box", (0, 0, 0), (1.1, 3.4, 1.1), material="glow_green")


def map_look(h):
    mesh(h, "Scroll", "cylinder", (0, 0, 0), (1.2, 3.6, 1.2), (0.92, 0.85, 0.65), rot=(0, 0, 90))
    mesh(h, "Ribbon", "cylinder", (0, 0, 0), (1.3, 0.4, 1.3), (0.8, 0.1, 0.1), rot=(0, 0, 90))


def place_foe(group, waypoints, f, index, names):
    kind = ENEMY_KINDS[f.kind]
    name = f.name or "%s%d" % (kind.name, index)
    assert name not in names, name
    names.add(name)
    foe = group.child(name, prefab="enemies/" + f.kind, position=[f.x, 0, f.z],
                      rotation=[0, (index * 77) % 360, 0])
    foe.override("EnemyCharacter", score=f.score if f.score is not None else kind.score)
    refs = []
    for i, (x, z) in enumerate(f.route):
        refs.append(Ref(waypoints.child("%s_%d" % (name, i), position=[x, 0, z])))
    if refs:
        foe.override("Patrolligpoints", waypoints=refs, sequenced=f.sequenced, number=0)
    return foe


def build_level(m, levels, city, hud, story):
    name = "Level%d" % m.n
    level = levels.child(name, active=False)
    foes = m.all_foes()
    level.comp("level_setting", enemies=len(foes), mission_time=m.time,
               Position=Ref(levels.path + "/" + name + "/Start"))
    sx, sz = m.start[:2]
    # The hero starts facing the fight (the middle of the first enemies),
    # or the way the mission says.
    cx = sum(f.x for f in m.foes) / len(m.foes)
    cz = sum(f.z for f in m.foes) / len(m.foes)
    yaw = m.start[2] if len(m.start) > 2 else round(math.degrees(math.atan2(cx - sx, cz - sz)))
    level.child("Start", position=[sx, 0.2, sz], rotation=[0, yaw, 0])
    waypoints = level.child("Waypoints")
    group = level.child("Enemies")
    names = set()
    for i, f in enumerate(m.foes):
        place_foe(group, waypoints, f, i + 1, names)
    pickups = level.child("Pickups")
    if m.key:
        x, z = m.key[:2]
        # On a roof: only flight reaches it.
        roof = city_districts.ROOFS[m.key[2]] if len(m.key) > 2 else None
        key = pickup(pickups, "Key", x, z, "key_check", {}, key_look, y=roof[2] if roof else 0)
        objective(hud, key, "KEY")
    if m.bottle1:
        pickup(pickups, "SlamBottle", m.bottle1[0], m.bottle1[1], "bottle_1", {"power1": Ref(hud["power1"])},
               bottle_look("glow_orange"))
    if m.bottle2:
        pickup(pickups, "BoltBottle", m.bottle2[0], m.bottle2[1], "bottle_2", {"power2": Ref(hud["power2"])},
               bottle_look("glow_cyan"))
    for i, (x, z) in enumerate(m.health):
        pickup(pickups, "Health%d" % i, x, z, "Increase_Health", {}, health_look)
    if m.map_drop:
        x, z, drop = m.map_drop
        reinforcements = level.child("Reinforcements", active=False)
        for i, f in enumerate(drop):
            place_foe(reinforcements, waypoints, f, 10 + i, names)
        objective(hud, pickup(pickups, "Map", x, z, "map_get", {"New_Enemies": Ref(reinforcements)}, map_look), "MAP")
    if m.police:
        x, z, w, d, squad_foes = m.police
        squad = level.child("PoliceSquad", active=False)
        for i, f in enumerate(squad_foes):
            place_foe(squad, waypoints, f, 20 + i, names)
        zone = level.child("PoliceZone", position=[x, 0, z])
        zone.comp("BoxCollider", isTrigger=True, size=[w, 20, d], center=[0, 10, 0])
        zone.comp("police_active", Police_Man_Enemies=Ref(squad))
        objective(hud, zone, "POLICE TAPE")
        for i, sign in enumerate((-1, 1)):
            bar = zone.child("Siren%d" % i, position=[sign * (w / 2 - 4), 0, 0])
            mesh(bar, "Pole", "cylinder", (0, 3, 0), (0.6, 6, 0.6), (0.3, 0.3, 0.3))
            lamp = bar.child("Lamp", position=[0, 6.6, 0])
            lamp.comp("RotatingPart", speed=300, axis=[0, 1, 0])
            mesh(lamp, "Red", "box", (0.8, 0, 0), (1.4, 0.9, 0.9), material="glow_red", shadows=False)
            mesh(lamp, "Blue", "box", (-0.8, 0, 0), (1.4, 0.9, 0.9), material="glow_blue", shadows=False)
        mesh(zone, "Tape", "box", (0, 1.2, 0), (w, 0.3, 0.3), (0.95, 0.85, 0.1), shadows=False)
    if m.prison:
        x, z = m.prison
        prison = level.child("Prison", position=[x, 0, z])
        cage = prison.child("Cage")
        for i in range(12):
            a = 2 * math.pi * i / 12
            mesh(cage, "Bar%d" % i, "cylinder", (6 * math.cos(a), 5, 6 * math.sin(a)), (0.5, 10, 0.5),
                 (0.35, 0.35, 0.38))
        mesh(cage, "Lid", "cylinder", (0, 10.2, 0), (13, 0.5, 13), (0.3, 0.3, 0.33))
        mesh(prison, "Floor", "cylinder", (0, 0.15, 0), (14, 0.3, 14), (0.3, 0.3, 0.33))
        captive = prison.child("Prisoner", position=[0, 0.3, 0], rotation=[0, 200, 0])
        captive.comp("Animator", controller="prisoner_controller")
        person(captive, PRISONER)
        door = prison.child("Door")
        door.comp("door_check", prisoner=Ref(captive), Cage=Ref(cage))
    if m.story:
        arrivals = level.child("StoryEnemies", active=False)
        for i, f in enumerate(m.story.foes):
            place_foe(arrivals, waypoints, f, 40 + i, names)
        level.child("Story").comp("Story", story_canvas=Ref(story["panel"]), mobile_control=Ref(story["controls"]),
                                  story_statement_text=Ref(story["text"]), tik=Ref(story["tick"]),
                                  missionStatements=m.story.text, story_start_on_enemies=m.story.after_kills,
                                  new_enemies_on=Ref(arrivals), hud_buttons=[Ref(b) for b in story["buttons"]])
    if m.watcher:
        watched, second = m.watcher
        backup = level.child("Backup")
        warden = place_foe(backup, waypoints, second, 30, names)
        warden.props["active"] = False
        watch = level.child("Watcher")
        watch.comp("MinimapMarker", target=Ref(group.path + "/" + watched), color=[1, 0.85, 0.2, 1])
        watch.comp("Second_On", Second_Enemy=Ref(warden))
    # Every enemy, pickup, zone and start stands in the open, on the ground the
    # navigation mesh is built from, well inside the city.
    spots = [(f.x, f.z) for f in foes] + [p for f in foes for p in f.route] + [m.start[:2]]
    for extra in (m.key, m.bottle1, m.bottle2, m.prison, m.map_drop and m.map_drop[:2], m.police and m.police[:2]):
        if extra:
            spots.append(extra)
    spots += m.health
    spots = [s for s in spots if not (m.key and len(m.key) > 2 and s == m.key)]
    problems = ["mission %d: (%g, %g) is too close to a building" % (m.n, x, z)
                for x, z in spots if not city.clear_of_buildings(x, z, 8)]
    problems += ["mission %d: (%g, %g) is outside the city" % (m.n, x, z)
                 for x, z in spots if not (abs(x) < 250 and abs(z) < 250)]
    assert not problems, "\n".join(problems)
    return level
