#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace game {

// The active components of one type, as World::findObjectsOfType gives
// them, searched for again only when the hierarchy has changed (or one of
// them is about to be destroyed): a driver that asks every frame walks the
// scene once per change, not once per frame.
template <class T>
class FoundOnChange {
public:
    const std::vector<T*>& all(const engine::World& world) {
        if (!current(world)) {
            found_ = world.findObjectsOfType<T>();
            version_ = world.hierarchyVersion();
            searched_ = true;
        }
        return found_;
    }
    // What World::findObjectOfType gives.
    T* first(const engine::World& world) {
        const std::vector<T*>& found = all(world);
        return found.empty() ? nullptr : found.front();
    }

private:
    bool current(const engine::World& world) const {
        if (!searched_ || version_ != world.hierarchyVersion()) return false;
        return std::none_of(found_.begin(), found_.end(), [](const T* t) { return t->gameObject().destroyPending(); });
    }

    std::vector<T*> found_;
    std::uint64_t version_ = 0;
    bool searched_ = false;
};

}  // namespace game
