"""The twenty missions: where each is fought, who fights, what it pays and the
story they tell. Plain data, read by tools/levels.py (the level
objects) and tools/make_menus.py (the briefings).

Missions 1 to 3 teach (moves and the key, the powers, flying and the car);
later ones mix the enemy kinds, raise the counts and the pressure. Missions
1, 8 and 16 need a key; 8 and 16 keep it on a roof, where only flight
reaches. Coins rise with the missions: the second hero (1500) is bought
after about three of them, the fourth (7000, after 4000 for the third)
after about twelve.
"""

import math


class Foe:
    def __init__(self, kind, x, z, route=None, sequenced=False, name=None):
        self.kind, self.x, self.z = kind, x, z
        self.score = None  # set from the mission's reward
        self.route = route or []
        self.sequenced = sequenced
        self.name = name


class Story:
    def __init__(self, after_kills, text, foes):
        self.after_kills, self.text, self.foes = after_kills, text, foes


class Mission:
    def __init__(self, n, district, start, time, foes, briefing, key=None, bottle1=None, bottle2=None, health=(),
                 map_drop=None, police=None, prison=None, watcher=None, story=None):
        self.n, self.district, self.start, self.time, self.foes = n, district, start, time, foes
        self.briefing = briefing
        self.key = key              # (x, z) or (x, z, height): the key missions' key
        self.bottle1, self.bottle2, self.health = bottle1, bottle2, list(health)
        self.map_drop = map_drop    # (x, z, [Foe]) the map and the group it releases
        self.police = police        # (x, z, width, depth, [Foe]) the zone and its squad
        self.prison = prison        # (x, z) the cage and its prisoner
        self.watcher = watcher      # (name of the watched foe, Foe released once it is gone)
        self.story = story          # Story: the interlude and the group it brings in

    def all_foes(self):
        foes = list(self.foes)
        if self.map_drop:
            foes += self.map_drop[2]
        if self.police:
            foes += self.police[4]
        if self.watcher:
            foes.append(self.watcher[1])
        if self.story:
            foes += self.story.foes
        return foes


def loop(x, z, r=10, n=3, turn=0):
    return [(x + r * math.cos(turn + 2 * math.pi * i / n), z + r * math.sin(turn + 2 * math.pi * i / n))
            for i in range(n)]


def f(kind, x, z, r=8, turn=0, name=None):
    """A foe patrolling a small loop round where it stands."""
    return Foe(kind, x, z, loop(x, z, r, turn=turn) if r else [], name=name)


# How much of a mission's reward each kind takes.
WEIGHT = {"grunt": 1.0, "runner": 0.8, "brute": 2.5, "gunner": 1.4, "officer": 1.2, "guard": 1.1,
          "cruiser": 1.8, "drone": 1.5}


def reward(n):
    """The coins all of mission n's enemies pay together."""
    if n <= 3:
        return 400 + 100 * (n - 1) + (100 if n == 3 else 0)
    return 850 + 100 * (n - 4)


def missions():
    m = []
    # 1 Downtown: the moves and the key.
    # The first raiders come one, then two at a time: each group stands out of
    # sight (70 m) of where the one before is fought.
    m.append(Mission(1, "downtown", (0, -100), 76, [
        f("grunt", 0, -45), f("grunt", -20, 40, turn=1), f("grunt", 20, 40, turn=2),
        f("grunt", 100, 40), f("grunt", 120, 50, turn=1), f("grunt", 110, 25, turn=2),
        f("runner", 95, 20, r=6), f("runner", -115, 40, r=6, turn=1)],
        "MISSION 1. DOWNTOWN. The Rust Crown gang has broken into the city. Walk up to its raiders "
        "and hit them.",
        key=(-35, -55), bottle1=(-40, -72)))
    # 2 Park: the powers.
    m.append(Mission(2, "park", (-120, -10), 86, [
        f("grunt", -170, -40), f("grunt", -196, -52, turn=1), f("grunt", -160, -76, turn=2),
        f("grunt", -205, -20), f("runner", -150, -90, r=12), f("grunt", -200, 95, r=6),
        f("grunt", -150, 95, r=6, turn=1), f("runner", -210, -95, r=6), f("grunt", -140, 30),
        f("grunt", -165, -120, r=6)],
        "MISSION 2. THE PARK. Raiders are camping in the park. Use your powers: the slam hits all "
        "round you, the bolt flies far. Bottles give a power back.",
        bottle2=(-150, -20), health=[(-140, -60)],
        story=Story(3, "Radio from the harbour: the raiders in the park were only scouts. A brute and his "
                       "crew are coming down from the north lawns. Stop them before they reach the trees.",
                    [f("brute", -180, 40), f("grunt", -200, 70), f("grunt", -160, 70, turn=1)])))
    # 3 Highway: flying and the car.
    m.append(Mission(3, "highway", (-100, 120), 117, [
        f("runner", -60, 150, r=12), f("runner", 60, 150, r=12, turn=1), f("drone", -30, 140, r=14),
        f("drone", 40, 212, r=14, turn=2)],
        "MISSION 3. THE INTERCHANGE. Drones watch the roads: jump, then fly up to them. Your car "
        "crosses the long roads fast. A map shows more raiders.",
        bottle1=(-40, 100), health=[(40, 100)],
        map_drop=(0, 100, [f("grunt", -90, 215), f("grunt", 90, 215, turn=1), f("runner", 100, 150)])))
    # 4 Harbour: gunners and the police.
    m.append(Mission(4, "harbour", (-180, -98, 0), 104, [
        f("grunt", -180, -180), f("grunt", -150, -186, turn=1), f("gunner", -60, -180, r=6),
        f("gunner", -205, -178, r=6, turn=1), f("runner", -80, -232), f("grunt", 40, -182),
        f("gunner", 90, -180, r=0), f("runner", 120, -200, r=6)],
        "MISSION 4. THE HARBOUR. The gang unloads guns at the docks. Gunners shoot from afar: roll "
        "or keep a container between you. The police do not like giants either.",
        bottle2=(-130, -100), health=[(-100, -165)],
        police=(-20, -180, 14, 60, [f("officer", 20, -240), f("officer", 40, -180, turn=1),
                                    f("cruiser", 0, -130, r=0)])))
    # 5 Prison: the door, the captain and the warden.
    m.append(Mission(5, "prison", (-120, 100), 86, [
        f("guard", -180, 122, r=6), f("guard", -200, 175, r=6), f("guard", -160, 180, r=6, turn=1),
        f("officer", -165, 158, r=6, name="Captain"), f("gunner", -205, 155, r=0), f("grunt", -120, 160),
        f("runner", -100, 200, r=6), f("grunt", -160, 240)],
        "MISSION 5. THE PRISON. The gang holds the city's engineer in the prison yard. Four guards down "
        "and the cage opens. Their captain calls the warden when he falls.",
        bottle1=(-110, 120), health=[(-100, 150)], prison=(-180, 170),
        watcher=("Captain", f("brute", -180, 128, name="Warden")),
        story=Story(None, "The engineer is free: 'They took the city's power core to their hideout. They will "
                       "need the vault key for it.' Gang runners are racing in to take her back.",
                    [f("runner", -120, 150, r=6), f("runner", -120, 185, r=6, turn=1),
                     f("grunt", -100, 160)])))
    # 6 Industrial: brutes, runners, gunners.
    m.append(Mission(6, "industrial", (120, -100), 87, [
        f("brute", 180, -60, r=10), f("runner", 165, 60, r=8), f("runner", 200, 56, r=8, turn=1),
        f("gunner", 240, -30, r=0), f("grunt", 120, -40), f("grunt", 125, 45, r=5, turn=1)],
        "MISSION 6. THE WORKS. The engineer tracked the core to the old works. Brutes guard the yard: "
        "they take several blows or a power. Runners are quick but weak.",
        bottle1=(150, -120), bottle2=(210, 0), health=[(120, 0)],
        story=Story(None, "A van with the gang's colours leaves the works with the core inside. Its escort "
                       "turns back to fight. Clear them and follow the van downtown.",
                    [f("brute", 180, 60, r=10), f("gunner", 240, 30, r=0), f("runner", 200, -60, r=8)])))
    # 7 Downtown: police cars and officers.
    m.append(Mission(7, "downtown", (0, 100), 126, [
        f("grunt", 30, 40), f("grunt", -35, 30, turn=1), f("gunner", -40, 55, r=0), f("runner", 50, 30, r=10),
        f("officer", 0, 140, r=10)],
        "MISSION 7. DOWNTOWN. The gang bought the police chief. His cars chase you: ram them with your "
        "car or smash them. The taped street brings his officers.",
        bottle1=(-20, 90), bottle2=(20, 60), health=[(-40, 100)],
        police=(0, 60, 26, 14, [f("cruiser", -120, 60, r=0), f("cruiser", 120, 60, r=0),
                                f("officer", 0, 0, r=10)]),
        story=Story(None, "The chief himself drives in, with two more cars. 'Giant, this city is ours now.' "
                       "Show him whose city it is.",
                    [f("cruiser", -100, 0, r=0), f("cruiser", 100, 0, r=0), f("officer", 0, -40, r=10)])))
    # 8 Rooftops: the key on a roof.
    m.append(Mission(8, "rooftops", (120, 100), 74, [
        f("drone", 180, 120, r=6), f("drone", 240, 170, r=6, turn=1), f("gunner", 180, 240, r=0),
        f("grunt", 120, 160), f("grunt", 120, 220, r=5, turn=1), f("runner", 238, 236, r=6),
        f("runner", 120, 240, r=5), f("grunt", 150, 240, r=5), f("officer", 150, 120, r=5)],
        "MISSION 8. THE ROOFTOPS. The vault key was flown to the tallest tower in the north east. "
        "Fly up to its roof. Drones guard the sky.",
        key=(205, 205, "North3"), bottle2=(120, 140), health=[(240, 120)]))
    # 9 Harbour: a mixed night at the docks.
    m.append(Mission(9, "harbour", (-120, -130), 146, [
        f("gunner", -60, -180, r=0), f("gunner", 60, -180, r=0), f("grunt", -180, -180),
        f("grunt", 0, -180, turn=1), f("runner", -80, -232), f("brute", 30, -240, r=10),
        f("drone", -150, -182)],
        "MISSION 9. THE DOCKS AT NIGHT. A ship is loading the gang's weapons. Gunners on both sides of "
        "the lane, a brute on the quay. The map marks their hidden reserve.",
        bottle1=(-130, -100), bottle2=(-10, -100), health=[(-100, -165), (40, -130)],
        map_drop=(-180, -238, [f("grunt", -200, -120), f("runner", 30, -120, r=10), f("gunner", 80, -120, r=0)])))
    # 10 Park: brutes and runners.
    m.append(Mission(10, "park", (-120, -10), 88, [
        f("brute", -180, -40, r=10), f("brute", -180, 50, r=10, turn=1), f("runner", -150, -80, r=12),
        f("runner", -205, 20, r=12, turn=1), f("runner", -160, 80, r=12, turn=2), f("gunner", -205, -80, r=0),
        f("grunt", -205, 95, r=6), f("runner", -150, 95, r=6)],
        "MISSION 10. THE PARK. The gang has taken the park for a camp and its brutes for guards. Keep "
        "moving: runners will surround a giant who stands still.",
        bottle1=(-130, 30), bottle2=(-130, -60), health=[(-120, 60)],
        story=Story(None, "Marshal Vex, the Rust Crown's boss, speaks on every radio: 'Leave my camp, giant, or "
                       "the core goes dark and the city with it.' His bodyguards march in.",
                    [f("brute", -200, -80, r=8), f("gunner", -150, 20, r=0), f("grunt", -200, 80),
                     f("grunt", -160, -20, turn=1)])))
    # 11 Highway: cars and drones.
    m.append(Mission(11, "highway", (-100, 120), 109, [
        f("cruiser", -60, 120, r=0), f("cruiser", 60, 120, r=0), f("drone", -30, 140, r=14),
        f("drone", 40, 212, r=14, turn=2), f("runner", -60, 150, r=12), f("runner", 60, 150, r=12, turn=1),
        f("gunner", 100, 215, r=0)],
        "MISSION 11. THE INTERCHANGE. Vex's convoy is crossing the interchange with the core. Police cars "
        "ride with it and drones fly cover. Fly to the drones; smash the cars.",
        bottle1=(-40, 100), bottle2=(0, 80), health=[(40, 100)],
        map_drop=(0, 100, [f("grunt", -90, 215), f("brute", 90, 150, r=10), f("drone", 0, 150, r=14)])))
    # 12 Industrial: gunners in force.
    m.append(Mission(12, "industrial", (120, -100), 119, [
        f("gunner", 240, -30, r=0), f("gunner", 240, 30, r=0), f("gunner", 120, 0, r=0),
        f("brute", 180, -60, r=10), f("grunt", 130, 40), f("grunt", 160, -120, turn=1),
        f("runner", 200, 56, r=8)],
        "MISSION 12. THE WORKS. The convoy hid the core in a warehouse. Gunners hold every corner of "
        "the yard; use the buildings as cover and the bolt from afar.",
        bottle1=(150, -120), bottle2=(210, 0), health=[(120, 60), (200, -120)],
        story=Story(None, "The warehouse is empty: a decoy. The core was moved to the prison. Vex's heavy crew "
                       "comes to bury you under the rubble.",
                    [f("brute", 180, 60, r=10), f("brute", 200, -60, r=8), f("gunner", 130, 60, r=0),
                     f("runner", 225, 5, r=8)])))
    # 13 Prison: the riot.
    m.append(Mission(13, "prison", (-120, 100), 81, [
        f("guard", -180, 122, r=6), f("guard", -200, 175, r=6), f("guard", -160, 180, r=6, turn=1),
        f("officer", -165, 158, r=6, name="Captain"), f("gunner", -205, 155, r=0), f("gunner", -150, 125, r=0),
        f("brute", -200, 125, r=6), f("grunt", -100, 200, r=6), f("runner", -160, 240)],
        "MISSION 13. THE PRISON. The gang has opened every cell. Break the riot, free the guards' "
        "prisoner again and take down the captain: his warden is waiting.",
        bottle1=(-110, 120), bottle2=(-100, 130), health=[(-100, 150)], prison=(-180, 170),
        watcher=("Captain", f("brute", -180, 128, name="Warden")),
        police=(-120, 160, 14, 40, [f("officer", -120, 200), f("cruiser", -60, 120, r=0),
                                    f("cruiser", -120, 240, r=0)])))
    # 14 Harbour: cars, drones and gunners.
    m.append(Mission(14, "harbour", (-120, -130), 122, [
        f("cruiser", -120, -180, r=0), f("cruiser", 0, -130, r=0), f("drone", -150, -182),
        f("drone", 30, -200, r=14, turn=1), f("gunner", -60, -180, r=0), f("gunner", 60, -180, r=0),
        f("runner", -80, -232), f("grunt", -180, -180)],
        "MISSION 14. THE HARBOUR. Vex is shipping the core out to sea. Police cars block the quay and "
        "drones circle the cranes. The ship must not leave.",
        bottle1=(-130, -100), bottle2=(-10, -100), health=[(-100, -165), (40, -130)],
        police=(-20, -180, 14, 60, [f("officer", 20, -240), f("brute", 40, -180, r=8),
                                    f("cruiser", 120, -130, r=0)])))
    # 15 Downtown: everything at once.
    m.append(Mission(15, "downtown", (0, 100), 116, [
        f("brute", 30, 40, r=8), f("grunt", -35, 30, turn=1), f("gunner", -40, 55, r=0),
        f("runner", 50, 30, r=10), f("drone", 0, 30, r=14), f("cruiser", -120, 60, r=0), f("gunner", 40, -40, r=0),
        f("runner", -40, -30, r=10)],
        "MISSION 15. DOWNTOWN. The ship turned back: the core is in Vex's tower downtown. Every kind of "
        "his army is in the streets.",
        bottle1=(-20, 90), bottle2=(20, 60), health=[(-40, 100), (40, -70), (0, 10)],
        story=Story(None, "Vex escapes from his tower by air, with the core. 'Follow me to the roofs if you "
                       "dare.' He leaves his guard behind to hold you.",
                    [f("brute", -30, -40, r=8), f("cruiser", 100, 0, r=0), f("drone", 30, -30, r=14),
                     f("gunner", -40, 40, r=0)])))
    # 16 Rooftops: the second key, higher.
    m.append(Mission(16, "rooftops", (120, -100), 81, [
        f("drone", 180, -120, r=6), f("drone", 240, -170, r=6, turn=1), f("drone", 120, -230, r=6),
        f("gunner", 180, -240, r=0), f("gunner", 120, -170, r=0), f("brute", 240, -120, r=8),
        f("runner", 180, -120, r=4)],
        "MISSION 16. THE SOUTH ROOFS. The vault needs a second key: Vex hid it on the highest roof "
        "by the harbour. His drones fill the sky.",
        key=(155, -155, "South1"), bottle2=(120, -140), health=[(240, -230), (120, -120)]))
    # 17 Industrial: the brute pit.
    m.append(Mission(17, "industrial", (120, -100), 128, [
        f("brute", 180, -60, r=10), f("brute", 180, 60, r=10), f("brute", 240, 0, r=8),
        f("runner", 165, 60, r=8), f("runner", 200, -56, r=8), f("runner", 120, 40, r=10),
        f("gunner", 240, -30, r=0), f("grunt", 130, -40)],
        "MISSION 17. THE WORKS. Vex is building an army of brutes in the works' furnaces. Put the "
        "furnaces out before they are ready.",
        bottle1=(150, -120), bottle2=(210, 0), health=[(120, 0), (200, -120)],
        map_drop=(240, 100, [f("brute", 200, 120, r=6), f("gunner", 130, 100, r=0), f("runner", 160, 120, r=6)])))
    # 18 Highway: the last convoy.
    m.append(Mission(18, "highway", (-100, 120), 126, [
        f("cruiser", -60, 120, r=0), f("cruiser", 60, 120, r=0), f("cruiser", 100, 240, r=0),
        f("drone", -30, 140, r=14), f("drone", 40, 212, r=14, turn=2), f("brute", 90, 150, r=10),
        f("gunner", 100, 215, r=0), f("runner", -60, 150, r=12)],
        "MISSION 18. THE INTERCHANGE. The vault opens with both keys: Vex is taking its gold out on the "
        "highway. Cars, drones and brutes guard the convoy.",
        bottle1=(-40, 100), bottle2=(0, 80), health=[(40, 100), (-100, 215), (0, 150)],
        story=Story(None, "The convoy splits. The police chief gives up and tells you: 'Vex waits in the "
                       "prison with the core.' His last loyal cars come for you.",
                    [f("cruiser", -100, 240, r=0), f("cruiser", 0, 100, r=0), f("drone", 0, 150, r=14),
                     f("gunner", -90, 215, r=0)])))
    # 19 Prison: the fortress.
    m.append(Mission(19, "prison", (-120, 100), 79, [
        f("guard", -180, 122, r=6), f("guard", -200, 175, r=6), f("guard", -160, 180, r=6, turn=1),
        f("officer", -165, 158, r=6, name="Captain"), f("gunner", -205, 155, r=0), f("gunner", -150, 125, r=0),
        f("brute", -200, 125, r=6), f("drone", -180, 160, r=12), f("drone", -115, 180, r=6, turn=1)],
        "MISSION 19. THE PRISON. Vex turned the prison into his fortress. Open the cage, beat the captain "
        "and his warden, and clear the sky over the walls.",
        bottle1=(-110, 120), bottle2=(-100, 130), health=[(-100, 150), (-130, 200)], prison=(-180, 170),
        watcher=("Captain", f("brute", -180, 128, name="Warden")),
        police=(-120, 160, 14, 40, [f("officer", -120, 200), f("cruiser", -60, 120, r=0),
                                    f("runner", -115, 240, r=8)])))
    # 20 Downtown: the end of the Rust Crown.
    m.append(Mission(20, "downtown", (0, -100), 121, [
        f("brute", 30, -40, r=8), f("brute", -30, -36, r=8, turn=1), f("gunner", 40, -22, r=0),
        f("gunner", -40, -22, r=0), f("drone", 0, -40, r=14), f("cruiser", -120, -60, r=0),
        f("runner", 50, -50, r=10), f("runner", -50, -50, r=10, turn=1), f("grunt", 0, -60)],
        "MISSION 20. THE SQUARE. Vex has brought the core to the central square and everyone he has left. "
        "This is the last fight for the city.",
        bottle1=(-40, -72), bottle2=(40, -72), health=[(-20, -90), (20, -90), (-10, 15)],
        story=Story(None, "Vex climbs out of his armoured car: 'Then I will finish it myself.' The Rust Crown's "
                       "last guard comes with him. Win this and the city's lights come back on.",
                    [f("brute", 0, 30, r=8, name="Vex"), f("drone", 30, 30, r=14), f("gunner", -40, 40, r=0),
                     f("cruiser", 100, 0, r=0), f("runner", 40, 40, r=10)])))
    return m


def clock(m):
    minutes, seconds = divmod(int(m.time), 60)
    return "%d:%02d" % (minutes, seconds)


def goal(m):
    """What mission m asks, as the briefing ends and the instruction panel says it."""
    ask = "Defeat %d enemies within %s." % (len(m.all_foes()), clock(m))
    if not m.key:
        return ask
    where = "on the plaza" if len(m.key) < 3 else "on a roof"
    return "Take the key %s (gold on the map) and defeat %d enemies within %s." % (
        where, len(m.all_foes()), clock(m))


def all_missions():
    """Missions 1 to 20 with every enemy's coins set from the mission's reward."""
    result = missions()
    for mission in result:
        foes = mission.all_foes()
        total = sum(WEIGHT[foe.kind] for foe in foes)
        pay = reward(mission.n)
        paid = 0
        for foe in foes[:-1]:
            foe.score = int(round(pay * WEIGHT[foe.kind] / total / 5.0)) * 5
            paid += foe.score
        foes[-1].score = pay - paid
        assert foes[-1].score > 0, mission.n
        story = mission.story
        if story and story.after_kills is None:
            # Told once every other enemy is down: the count cannot pass it between two frames.
            story.after_kills = len(foes) - len(story.foes)
    return result
