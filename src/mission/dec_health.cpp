/*
 * Takes health from the enemy found in start() when a tagged collider enters, then hands that
 * collider to the HitReaction, if there is one.
 */
#include "mission/dec_health.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "kits/ai/AICharacter.h"
#include "mission/HitReaction.h"
#include "mission/ParentSearch.h"

namespace mission {

void dec_health::start() {
    E_control = findInParents<kits::AICharacter>(gameObject());
    reaction_ = findInParents<HitReaction>(gameObject());
}

void dec_health::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("E_Plane") || !E_control) return;
    // Not clamped: 30 health becomes -20, which destroy_enemy's test for zero or less still
    // catches.
    E_control->currentHealth -= kDamage;
    if (reaction_) reaction_->hitBy(other);
}

}  // namespace mission
