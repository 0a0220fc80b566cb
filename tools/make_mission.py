#!/usr/bin/env python3
"""Writes the mission content of Skyline Giants.

The Mission scene (city, four giant heroes, their cars, the head-up display,
the menus and the level objects of missions 1 to 20), the prefabs it uses
(heroes, cars, tornadoes, enemies, power effects), their animation clips and
controllers, and their materials. Python 3 standard library only.

This script puts the scene together; the pieces are in modules by subject:
materials.py (materials, mirrors), animations.py (clips, controllers),
heroes.py (the giants, their cars, tornadoes and power effects), enemies.py
(ENEMY_KINDS and their prefabs), city.py (the city of city_districts.py),
levels.py (each mission's objects, from mission_plan.py), hud.py (the
head-up display and the mission's menus), ui_nodes.py (canvas widgets),
effects.py (particles), persistent.py (the objects every scene holds),
game_identity.py (the application and ad identifiers) and content_files.py
(writing the files, --out and --check).

    tools/make_mission.py              write into content/
    tools/make_mission.py --out DIR    write the same files under DIR
    tools/make_mission.py --check      fail when content/ differs from a fresh run

The written files are committed; the build never runs this script.
"""

import math
import sys

from animations import write_animations
from city import build_city, fading_props
from content_files import Output, run
from enemies import ENEMY_KINDS, enemy_prefab
from heroes import (
    GIANTS, PROJECTILE_OFFSET, car_prefab, crack_prefab, hero_prefab, projectile_prefab, slam_prefab, tornado_prefab)
from hud import build_car_canvas, build_hud, build_menus, build_objective_arrows, write_ui_clips
from levels import build_level
from materials import SUN_ROTATION, write_materials
from mission_plan import all_missions, goal
from persistent import persistent_objects
from scene_nodes import Node, Prefab, Ref, mesh, scene_json


# Folders whose every file this script owns (a file it no longer writes is stale).
OWNED_FOLDERS = ["prefabs/heroes", "prefabs/cars", "prefabs/tornadoes", "prefabs/effects", "prefabs/enemies",
                 "materials"]


def victory_fx(parent):
    fx = parent.child("VictoryFX", active=False, position=[0, -1, 24])
    fx.comp("Animation", clip="fx_victory")
    materials = ["glow_gold", "glow_cyan", "glow_magenta", "glow_green", "glow_orange", "glow_white"]
    for i in range(18):
        a = 2 * math.pi * i / 18
        radius = 7 + 2.5 * (i % 3)
        spark = fx.child("Spark%d" % i, position=[radius * math.cos(a), radius * math.sin(a), 0])
        spark.comp("RotatingPart", speed=200 + 40 * (i % 4), axis=[1, 1, 0])
        mesh(spark, "Bit", "box" if i % 2 else "sphere", (0, 0, 0), (1.2, 1.2, 1.2),
             material=materials[i % len(materials)], shadows=False)
    return fx


def build_scene(out):
    roots = persistent_objects()

    sun = Node("Sun", rotation=list(SUN_ROTATION))
    sun.comp("Light", color=[1, 0.96, 0.88, 1], intensity=1.15, shadows="soft", shadowStrength=0.7)
    roots.append(sun)
    fill_light = Node("FillLight", rotation=[30, 150, 0])
    fill_light.comp("Light", color=[0.65, 0.75, 1, 1], intensity=0.3, shadows="none")
    roots.append(fill_light)

    city_root, city = build_city()
    roots.append(city_root)

    ctrl = Node("GameController")
    hud, hud_refs = build_hud(ctrl, GIANTS)
    car_canvas, car_refs = build_car_canvas()
    menus, menu_refs = build_menus(ctrl)

    missions = all_missions()
    start_x, start_z = missions[0].start[:2]

    heroes = Node("Heroes")
    hero_nodes = []
    for g in GIANTS:
        h = heroes.child(g.name, prefab="heroes/" + g.key, active=False, position=[start_x, 0.2, start_z])
        h.override("FlyingController",
                   Fly_button=Ref(hud_refs["fly"]), Fly_buttons_Up=Ref(hud_refs["fly_up"]),
                   Fly_buttons_Down=Ref(hud_refs["fly_down"]), mobile_inputs=Ref(hud_refs["ground"]),
                   power1=Ref(hud_refs["power1"]), power2=Ref(hud_refs["power2"]), car_button=Ref(hud_refs["car_btn"]))
        hero_nodes.append(h)
    roots.append(heroes)

    # Only the chosen character's car is ever switched on, by the transformation.
    cars = Node("Cars")
    car_nodes = [cars.child(g.name + "Car", prefab="cars/" + g.key, active=False, position=[-30 + 20 * i, 0, -230])
                 for i, g in enumerate(GIANTS)]
    roots.append(cars)
    # One chase camera for whichever car is in play; on while driving.
    car_cam = Node("CarCamera", active=False, position=[0, 14, -262])
    car_cam.comp("Camera", fieldOfView=60, nearClipPlane=0.5, farClipPlane=1500)
    car_cam.comp("Skybox", material="city_sky")
    # Like the hero's camera, only the city's own layer pulls it in.
    car_cam.comp("CarCamera", car_List=[Ref(c) for c in car_nodes], distance=32, height=13, smooth=4, cullingLayers=1,
                 clipRadius=1.0)
    roots.append(car_cam)

    sounds = Node("Sounds")
    win = sounds.child("Win").comp("AudioSource", clip="victory")
    fail = sounds.child("Fail").comp("AudioSource", clip="failure")
    slam = sounds.child("Slam").comp("AudioSource", clip="slam")
    bolt = sounds.child("Bolt").comp("AudioSource", clip="projectile")
    change = sounds.child("Transform").comp("AudioSource", clip="transform")
    tick = sounds.child("Tick").comp("AudioSource", clip="tick", volume=0.5)

    levels = Node("Levels")
    story_refs = {"panel": menu_refs["story"], "text": menu_refs["story_text"], "tick": tick,
                  "controls": hud_refs["controls"],
                  "buttons": [hud_refs["pause"], hud_refs["car_btn"], hud_refs["hero_btn"]]}
    level_nodes = [build_level(m, levels, city, hud_refs, story_refs) for m in missions]
    roots.append(levels)

    rig = Node("CameraRig", position=[start_x, 20, start_z - 30])
    rig.comp("Camera", fieldOfView=55, nearClipPlane=0.5, farClipPlane=1500)
    rig.comp("Skybox", material="city_sky")
    rig.comp("HeroCamera", transformer=[Ref(h) for h in hero_nodes], distance=34, height=13, initialPitch=12,
             yMinLimit=-20, yMaxLimit=70, smoothFollow=8, clipRadius=1.0, cullingLayers=1,
             bodyMargin=2.5)  # the giants' shoulders stand out of their capsules
    rig.comp("OccluderFade", props=[Ref(n) for n in fading_props(city_root)])
    fx = victory_fx(rig)
    roots.append(rig)
    build_objective_arrows(hud, hud_refs.get("objectives", []), [rig, car_cam])
    roots.append(sounds)

    spawn = Node("SpawnPoint", position=[start_x, 0.2, start_z])
    roots.append(spawn)

    heroes_ref = [Ref(h) for h in hero_nodes]
    ctrl.comp("vGameController",
              Players=heroes_ref, Profile_Pic=[Ref(p) for p in hud_refs["portraits"]], level=[Ref(l) for l in level_nodes],
              canvas_failed=Ref(menu_refs["failure"]), canvas_MC=Ref(menu_refs["victory"]),
              canvas_Pause=Ref(menu_refs["pause"]), Score=Ref(hud_refs["score"]), Score_Gain=Ref(menu_refs["gain"]),
              Score_failed=Ref(menu_refs["count"]), Timer=Ref(hud_refs["timer"]),
              Goals=[goal(m) for m in missions], Goal_Text=Ref(menu_refs["goal"]),
              Kills=Ref(hud_refs["kills"]), Score_Run=Ref(hud_refs["run"]),
              Instruction_Pannel=Ref(menu_refs["instructions"]), mobile_control=Ref(hud_refs["controls"]),
              pause_bttn=Ref(hud_refs["pause"]), car_btn=Ref(hud_refs["car_btn"]), hero_btn=Ref(hud_refs["hero_btn"]),
              Race=Ref(car_refs["race"]), Brake=Ref(car_refs["brake"]), Leftt=Ref(car_refs["left"]),
              Rightt=Ref(car_refs["right"]), NOS=Ref(car_refs["nos"]), car_canvas=Ref(car_canvas),
              car_camera=Ref(car_cam), particles=Ref(fx), win_sound=Ref(win), fail_sound=Ref(fail),
              minmap_O=Ref(hud_refs["minimap"]), Health_Bar=Ref(hud_refs["health"]),
              MissionCompleted=Ref(menu_refs["completed"]), MissionFailed=Ref(menu_refs["failed"]),
              spawnPoint=Ref(spawn), playerTemplate=Prefab("heroes/" + GIANTS[0].key), Vol=Ref(menu_refs["volume"]))
    ctrl.comp("Power_Handler",
              transformer=heroes_ref, Power_btn_1=Ref(hud_refs["power1"]), Power_btn_2=Ref(hud_refs["power2"]),
              tornado_btn=Ref(hud_refs["tornado"]), particle_Template_1=Prefab("effects/ground_slam"),
              particle_Template_2=Prefab("effects/projectile"),
              tornado_templates=[Prefab("tornadoes/" + g.key) for g in GIANTS],
              sound_power_1=Ref(slam), sound_power_2=Ref(bolt), cracks_collider=Prefab("effects/ground_crack"),
              Projectile_position=list(PROJECTILE_OFFSET), Projectile_Rotation=[0, 0, 0])
    ctrl.comp("transform_control",
              Hero_List=heroes_ref, hero_camera=Ref(rig), hero_input=Ref(hud_refs["controls"]),
              hero_button=Ref(hud_refs["hero_btn"]), car_List=[Ref(c) for c in car_nodes], car_camera=Ref(car_cam),
              car_input=Ref(car_canvas), car_button=Ref(hud_refs["car_btn"]), sound_of_transform=Ref(change))
    ctrl.comp("player_height", transformer=heroes_ref)
    ctrl.comp("story_can_enem_contr", story_canvas=Ref(menu_refs["story"]))
    roots.append(ctrl)

    roots += [hud, car_canvas, menus]
    main_camera_fixes([rig, car_cam])
    out.put("scenes/Mission.json", scene_json(roots))


def main_camera_fixes(cameras):
    """Each main camera draws through a texture first (phones that distort a direct draw)."""
    for cam in cameras:
        cam.comp("FixSlowDistortionOnMobile")


def build_prefabs(out):
    for g in GIANTS:
        out.put("prefabs/heroes/%s.json" % g.key, hero_prefab(g).json())
        out.put("prefabs/cars/%s.json" % g.key, car_prefab(g).json())
        out.put("prefabs/tornadoes/%s.json" % g.key, tornado_prefab(g).json())
    for key, kind in ENEMY_KINDS.items():
        out.put("prefabs/enemies/%s.json" % key, enemy_prefab(kind).json())
    out.put("prefabs/effects/ground_slam.json", slam_prefab().json())
    out.put("prefabs/effects/ground_crack.json", crack_prefab().json())
    out.put("prefabs/effects/projectile.json", projectile_prefab().json())


def generate(root):
    out = Output(root)
    write_materials(out)
    write_animations(out, [g.key for g in GIANTS], [k.key for k in ENEMY_KINDS.values() if k.look == "person"])
    write_ui_clips(out)
    build_prefabs(out)
    build_scene(out)
    out.write()
    return sorted(out.files)


def main(argv):
    return run(argv, __doc__, "tools/make_mission.py", generate, OWNED_FOLDERS)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
