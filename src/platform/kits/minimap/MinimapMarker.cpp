/*
 * Enabling lists the marker in its world, creating the list if needed; disabling looks it up
 * without creating one.
 */
#include "kits/minimap/MinimapMarker.h"

#include "engine/core/World.h"
#include "kits/minimap/MinimapMarkers.h"

namespace kits {

void MinimapMarker::onEnable() { ensureMinimapMarkers(world()).add(*this); }

void MinimapMarker::onDisable() {
    if (auto* markers = world().system<MinimapMarkers>()) markers->remove(*this);
}

}  // namespace kits
