#include "mission/EnemyCharacter.h"

#include "engine/core/World.h"
#include "level/vGameController.h"
#include "shared/SavedProgress.h"

namespace mission {

void EnemyCharacter::start() {
    AICharacter::start();
    controller_ = world().findObjectOfType<level::vGameController>();
}

void EnemyCharacter::fixedUpdate() {
    setHeld(controller_ && controller_->waitsForPlayer());
    AICharacter::fixedUpdate();
}

void EnemyCharacter::healthRoutine(double dt) {
    if (currentHealth > 0.0f || isDead) {
        healthRecoveryStep(dt);
        return;
    }
    bookDefeat();
}

void EnemyCharacter::bookDefeat() {
    using Counters = level::vGameController;
    Counters::kill += 1;
    shared::SavedProgress(world().prefs()).addScore(score);
    isDead = true;
    Counters::enemy_kill += 100;
    Counters::enemyscore = Counters::kill * 100;
}

}  // namespace mission
