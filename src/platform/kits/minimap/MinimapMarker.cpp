/*
 * Keeps a marker listed in the world's MinimapMarkers system while it is enabled.
 */
#include "kits/minimap/MinimapMarker.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "kits/minimap/MinimapMarkers.h"

namespace kits {

void MinimapMarker::onEnable() { ensureMinimapMarkers(world()).add(*this); }

// Looks the system up instead of ensuring it, so disabling in a world without one does nothing.
void MinimapMarker::onDisable() {
    if (auto* markers = world().system<MinimapMarkers>()) markers->remove(*this);
}

void MinimapMarker::bind(engine::Binder<MinimapMarker>& binder) {
    binder.field("target", &MinimapMarker::target)
        .field("icon", &MinimapMarker::icon)
        .field("color", &MinimapMarker::color)
        .field("rotateWithTarget", &MinimapMarker::rotateWithTarget);
}

}  // namespace kits
