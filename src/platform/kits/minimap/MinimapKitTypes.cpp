/*
 * Adds the minimap's marker, dots and view components to the type registry, each under its own
 * class name.
 */
#include "kits/minimap/MinimapKitTypes.h"

#include "engine/core/Binder.h"
#include "kits/minimap/MinimapDots.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/minimap/MinimapView.h"

namespace kits {

void registerMinimapKitTypes(engine::TypeRegistry& types) {
    types.add<MinimapMarker>("MinimapMarker");
    types.add<MinimapDots>("MinimapDots");
    types.add<MinimapView>("MinimapView");
}

}  // namespace kits
