/*
 * Activates power2, then asks for its own removal 0.2 s later.
 */
#include "mission/bottle_2.h"

#include "engine/core/World.h"

namespace mission {

void bottle_2::heroEntered() {
    if (power2) power2->setActive(true);
    world().destroy(gameObject(), kRemovalDelay);
}

}  // namespace mission
