/*
 * Activates power1, then asks for its own removal 0.2 s later.
 */
#include "mission/bottle_1.h"

#include "engine/core/World.h"

namespace mission {

void bottle_1::heroEntered() {
    if (power1) power1->setActive(true);
    world().destroy(gameObject(), kRemovalDelay);
}

}  // namespace mission
