#include "mission/EnemyCharacter.h"

#include "engine/core/World.h"
#include "hero/transform_control.h"
#include "kits/character/ThirdPersonMotor.h"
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

kits::ThirdPersonMotor* EnemyCharacter::victimOf(engine::GameObject& target) {
    if (auto* own = AICharacter::victimOf(target)) return own;
    for (const hero::transform_control* change : world().findObjectsOfType<hero::transform_control>()) {
        if (change->car.get() == &target && change->hero)
            return change->hero->getComponent<kits::ThirdPersonMotor>();
    }
    return nullptr;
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
