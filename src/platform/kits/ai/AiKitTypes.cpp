/*
 * Registers the AI kit's two components under their scene names, with the settings a scene may
 * give them and takeDamage as a method callable by name. Runtime state such as the engagement
 * flags and timers is private to the components and has no key.
 */
#include "kits/ai/AiKitTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "kits/ai/AICharacter.h"
#include "kits/ai/RotatingPart.h"

namespace kits {

void registerAiKitTypes(engine::TypeRegistry& types) {
    using AI = AICharacter;
    // Leaving out currentHealth keeps its NaN default, which awake turns into maxHealth. A scene
    // that sets isDead to true gets the death behaviour in the first fixed step.
    types.add<AI>("AICharacter")
        .field("maxHealth", &AI::maxHealth)
        .field("currentHealth", &AI::currentHealth)
        .field("healthRecovery", &AI::healthRecovery)
        .field("healthRecoveryDelay", &AI::healthRecoveryDelay)
        .field("currentHealthRecoveryDelay", &AI::currentHealthRecoveryDelay)
        .field("isDead", &AI::isDead)
        .field("sightRange", &AI::sightRange)
        .field("sightAngle", &AI::sightAngle)
        .field("loseTargetDistance", &AI::loseTargetDistance)
        .field("eyeHeight", &AI::eyeHeight)
        .field("attackRange", &AI::attackRange)
        .field("attackDamage", &AI::attackDamage)
        .field("attackCooldown", &AI::attackCooldown)
        .field("chaseSpeed", &AI::chaseSpeed)
        .field("patrolSpeed", &AI::patrolSpeed)
        .field("targetTag", &AI::targetTag)
        .field("hitEffect", &AI::hitEffect)
        .field("deathEffect", &AI::deathEffect)
        .field("alternateTargetTag", &AI::alternateTargetTag)
        .method("takeDamage", &AI::takeDamage);
    // Both keys are optional in effect, since the members have defaults: 90 degrees per second
    // about local Y.
    types.add<RotatingPart>("RotatingPart").field("speed", &RotatingPart::speed).field("axis", &RotatingPart::axis);
}

}  // namespace kits
