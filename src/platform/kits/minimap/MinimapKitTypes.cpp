/*
 * Binds string names to the minimap components and their tunable fields in the type registry. The
 * strings are separate from the C++ identifiers, so renaming a member leaves its registered name
 * as it was until the string is edited too.
 */
#include "kits/minimap/MinimapKitTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/minimap/MinimapDots.h"
#include "kits/minimap/MinimapView.h"

namespace kits {

void registerMinimapKitTypes(engine::TypeRegistry& types) {
    types.add<MinimapMarker>("MinimapMarker")
        .field("target", &MinimapMarker::target)
        .field("icon", &MinimapMarker::icon)
        .field("color", &MinimapMarker::color)
        .field("rotateWithTarget", &MinimapMarker::rotateWithTarget);
    types.add<MinimapDots>("MinimapDots").field("dotSize", &MinimapDots::dotSize);
    types.add<MinimapView>("MinimapView")
        .field("player", &MinimapView::player)
        .field("range", &MinimapView::range)
        .field("size", &MinimapView::size);
}

}  // namespace kits
