#include "mission/door_check.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "mission/EnemyCharacter.h"

namespace mission {

void door_check::update() {
    if (EnemyCharacter::kill != kDefeatsToOpen || ok) return;
    if (Cage) Cage->setActive(false);
    auto* animator = prisoner ? prisoner->getComponentInChildren<engine::Animator>() : nullptr;
    if (animator) animator->play("Victory11");
    ok = true;
}

}  // namespace mission
