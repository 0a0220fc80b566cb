/*
 * The pickup only raises a static flag and removes itself; consumePending() applies the heal and
 * clears the flag, which works even after the pickup is gone.
 */
#include "mission/Increase_Health.h"

#include "engine/core/World.h"
#include "kits/character/ThirdPersonMotor.h"

namespace mission {

void Increase_Health::heroEntered() {
    increasehealth = true;
    world().destroy(gameObject());
}

void Increase_Health::consumePending(kits::ThirdPersonMotor& hero) {
    if (!increasehealth) return;
    hero.currentHealth += kHeal;
    increasehealth = false;
}

}  // namespace mission
