#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "shared/SavedProgress.h"

namespace hero {

// The entry of a per-character list for the character in play. A number
// beyond the list falls back to character 0 with one warning.
template <class T>
const T* chosenEntry(engine::Component& owner, const std::vector<T>& list, const char* listName) {
    const int chosen = shared::SavedProgress(owner.world().prefs()).currentItemInPlay();
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < list.size()) return &list[static_cast<std::size_t>(chosen)];
    if (list.empty()) return nullptr;
    owner.world().log().warning("Hero: [" + owner.gameObject().path() + "] character " + std::to_string(chosen) +
                                " is beyond " + listName + "; using character 0");
    return &list.front();
}

}  // namespace hero
