/*
 * Switches on the power2 object when the hero enters, then has the pickup destroyed after a short
 * delay.
 */
#include "mission/bottle_2.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace mission {

void bottle_2::heroEntered() {
    if (power2) power2->setActive(true);
    world().destroy(gameObject(), kRemovalDelay);
}

void bottle_2::bind(engine::Binder<bottle_2>& binder) {
    binder.field("power2", &bottle_2::power2);
}

}  // namespace mission
