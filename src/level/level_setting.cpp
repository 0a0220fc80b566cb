/*
 * Puts the tagged Player at the mission's start pose, then publishes the mission's enemy count and
 * time limit for vGameController.
 */
#include "level/level_setting.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "kits/character/ThirdPersonCamera.h"

namespace level {

void level_setting::start() {
    Player = world().findWithTag("Player");
    if (Player && Position) {
        Player->transform().setPosition(Position->transform().position());
        Player->transform().setRotation(Position->transform().rotation());
        // The camera looks the way the hero now faces.
        for (kits::ThirdPersonCamera* camera : world().findObjectsOfType<kits::ThirdPersonCamera>())
            if (camera->target.get() == Player) camera->snapBehindTarget();
    } else if (!Player) {
        world().log().warning("Level: [" + gameObject().path() + "] no object tagged Player to place");
    }
    // These statics are shared by all instances, so the level_setting started last decides the
    // numbers. vGameController counts missiontime down, while mission_time keeps the full limit.
    enemies_count = enemies;
    missiontime = mission_time;
}

void level_setting::bind(engine::Binder<level_setting>& binder) {
    binder.field("enemies", &level_setting::enemies)
        .field("Player", &level_setting::Player)
        .field("Position", &level_setting::Position)
        .field("mission_time", &level_setting::mission_time);
}

}  // namespace level
