/*
 * Removes its own object in awake when another object already bears the same tag.
 */
#include "menus/DontDestroOnload.h"

#include "engine/core/World.h"
#include "menus/PersistentGuard.h"

namespace menus {

void DontDestroOnload::awake() { removeIfDuplicate(gameObject()); }

}  // namespace menus
