/*
 * Asks the world at start to keep its object through later scene loads.
 */
#include "menus/DontDestroyonload.h"

#include "engine/core/World.h"

namespace menus {

void DontDestroyonload::start() { world().keepAcrossLoads(gameObject()); }

}  // namespace menus
