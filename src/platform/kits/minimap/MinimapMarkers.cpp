/*
 * Holds marker pointers without owning them, each at most once and in order of adding. Removing an
 * unlisted marker does nothing; a marker must leave before it dies.
 */
#include "kits/minimap/MinimapMarkers.h"

#include <algorithm>

namespace kits {

void MinimapMarkers::add(MinimapMarker& marker) {
    if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end()) markers_.push_back(&marker);
}

void MinimapMarkers::remove(MinimapMarker& marker) { std::erase(markers_, &marker); }

MinimapMarkers& ensureMinimapMarkers(engine::World& world) {
    if (auto* markers = world.system<MinimapMarkers>()) return *markers;
    return world.addSystem<MinimapMarkers>();
}

}  // namespace kits
