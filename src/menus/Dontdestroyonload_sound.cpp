/*
 * Checks for a duplicate in awake, before start asks the world to keep the object across loads.
 */
#include "menus/Dontdestroyonload_sound.h"

#include "engine/core/World.h"
#include "menus/PersistentGuard.h"

namespace menus {

void Dontdestroyonload_sound::awake() { removeIfDuplicate(gameObject()); }

void Dontdestroyonload_sound::start() { world().keepAcrossLoads(gameObject()); }

}  // namespace menus
