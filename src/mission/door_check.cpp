/*
 * Polls the shared defeat count each update; the first time it equals 4, the cage is hidden, the
 * prisoner's animation plays and ok is set, which stops every later update at the first test.
 */
#include "mission/door_check.h"

#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "level/vGameController.h"

namespace mission {

void door_check::update() {
    if (level::vGameController::kill != kDefeatsToOpen || ok) return;
    if (Cage) Cage->setActive(false);
    auto* animator = prisoner ? prisoner->getComponentInChildren<engine::Animator>() : nullptr;
    if (animator) animator->play("Victory11");
    ok = true;
}

void door_check::bind(engine::Binder<door_check>& binder) {
    binder.field("prisoner", &door_check::prisoner).field("Cage", &door_check::Cage).field("ok", &door_check::ok);
}

}  // namespace mission
