#pragma once

#include "engine/core/GameObject.h"

namespace mission {

// The first T on this object or one of its ancestors.
template <class T>
T* findInParents(engine::GameObject& object) {
    for (engine::GameObject* at = &object; at; at = at->parent())
        if (T* found = at->getComponent<T>()) return found;
    return nullptr;
}

}  // namespace mission
