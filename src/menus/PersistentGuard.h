#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace menus {

// A fresh copy of a persistent object finds the kept one by its tag (which
// no other object bears) and removes itself in the frame it is created.
// It is switched off at once, so that the components after the guard (the
// music's play on awake) never start.
inline void removeIfDuplicate(engine::GameObject& object) {
    if (object.world().findAllWithTag(object.tag()).size() < 2) return;
    object.setActive(false);
    object.world().destroy(object);
}

}  // namespace menus
