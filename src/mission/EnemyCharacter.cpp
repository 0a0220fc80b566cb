#include "mission/EnemyCharacter.h"

#include "engine/core/World.h"
#include "level/SavedProgress.h"

namespace mission {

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
