/*
 * Adds this game's rules to AICharacter by overriding its steps. The hold is refreshed from the
 * level controller before each base step, a hit on a car is passed to its driver, and health that
 * runs out is booked as one defeat in static counters and saved progress.
 */
#include "mission/EnemyCharacter.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/character/ThirdPersonMotor.h"
#include "level/vGameController.h"
#include "shared/CarDriver.h"
#include "shared/SavedProgress.h"

namespace mission {

void EnemyCharacter::start() {
    AICharacter::start();
    controller_ = world().findObjectOfType<level::vGameController>();
    keepOwnKindApart();
}

// A crowd pressed together would otherwise test every enemy's hit zone
// against every neighbour's body each step, for contacts nothing reads.
void EnemyCharacter::keepOwnKindApart() {
    const int layer = gameObject().layer();
    // The default layer may hold other objects, and switching off its collisions with itself would
    // affect them too.
    if (layer == kDefaultLayer) return;
    engine::PhysicsWorld& physics = engine::ensurePhysics(world());
    // The setting belongs to the layer, not to one enemy: the first to start switches it off and
    // the others find it done.
    if (physics.layerCollision(layer, layer)) physics.setLayerCollision(layer, layer, false);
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
    // isDead makes the booking happen once: health stays at or below 0 after a defeat, but later
    // calls take this branch.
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
    // Recomputed from the shared kill count, so the third defeat makes it 300, whereas enemy_kill
    // above grows from whatever value it held.
    Counters::enemyscore = Counters::kill * 100;
}

void EnemyCharacter::bind(engine::Binder<EnemyCharacter>& binder) {
    binder.base<AICharacter>().field("score", &EnemyCharacter::score);
}

}  // namespace mission
