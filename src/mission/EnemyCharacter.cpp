#include "mission/EnemyCharacter.h"

#include "engine/core/World.h"
#include "level/SavedProgress.h"
#include "level/vGameController.h"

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
    kill += 1;
    level::SavedProgress(world().prefs()).addScore(score);
    isDead = true;
    enemy_kill += 100;
    enemyscore = kill * 100;
}

}  // namespace mission
