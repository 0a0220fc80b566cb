#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace menus {

// A fresh copy of a persistent object finds the kept one by its tag (which
// no other object bears) and removes itself in the frame it is created.
inline void removeIfDuplicate(engine::GameObject& object) {
    if (object.world().findAllWithTag(object.tag()).size() >= 2) object.world().destroy(object);
}

}  // namespace menus
