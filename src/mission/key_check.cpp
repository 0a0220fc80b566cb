/*
 * Sets the game controller's static key flag, then removes the key object.
 */
#include "mission/key_check.h"

#include "engine/core/World.h"
#include "level/vGameController.h"

namespace mission {

void key_check::heroEntered() {
    level::vGameController::key = true;
    world().destroy(gameObject());
}

}  // namespace mission
