#include "mission/EnemyCharacter.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "kits/character/ThirdPersonMotor.h"
#include "level/vGameController.h"
#include "shared/CarDriver.h"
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

kits::ThirdPersonMotor* EnemyCharacter::victimOf(engine::GameObject& target) {
    if (auto* own = AICharacter::victimOf(target)) return own;
    for (const shared::CarDriver* cars : world().findObjectsOfType<shared::CarDriver>()) {
        if (engine::GameObject* driver = cars->driverOf(target)) return driver->getComponent<kits::ThirdPersonMotor>();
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
    using Counters = level::vGameController;
    Counters::kill += 1;
    shared::SavedProgress(world().prefs()).addScore(score);
    isDead = true;
    Counters::enemy_kill += 100;
    Counters::enemyscore = Counters::kill * 100;
}

void EnemyCharacter::bind(engine::Binder<EnemyCharacter>& binder) {
    binder.base<AICharacter>().field("score", &EnemyCharacter::score);
}

}  // namespace mission
