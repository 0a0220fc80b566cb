/*
 * Switches on the power1 object when the hero enters, then has the pickup destroyed after a short
 * delay.
 */
#include "mission/bottle_1.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace mission {

void bottle_1::heroEntered() {
    if (power1) power1->setActive(true);
    world().destroy(gameObject(), kRemovalDelay);
}

void bottle_1::bind(engine::Binder<bottle_1>& binder) {
    binder.field("power1", &bottle_1::power1);
}

}  // namespace mission
