/*
 * Polls the shared kill count and opens the cage once. ok blocks repeats, since the count can stay
 * at 4 for many frames.
 */
#include "mission/door_check.h"

#include "engine/animation/Animator.h"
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

}  // namespace mission
