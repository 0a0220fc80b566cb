/*
 * Switches its object off on awake unless developer mode is on.
 */
#include "menus/DeveloperOnly.h"

#include "engine/core/GameObject.h"
#include "shared/DeveloperMode.h"

namespace menus {

void DeveloperOnly::awake() {
    if (!shared::developerMode(world())) gameObject().setActive(false);
}

}  // namespace menus
