/*
 * Activates Second_Enemy once the minimap marker on this object has no target.
 */
#include "mission/Second_On.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "kits/minimap/MinimapMarker.h"

namespace mission {

void Second_On::start() { marker_ = getComponent<kits::MinimapMarker>(); }

void Second_On::lateUpdate() {
    // `hogya` latches the release; bound as true, it prevents it from the start.
    if (!marker_ || marker_->hasTarget() || hogya) return;
    if (Second_Enemy) Second_Enemy->setActive(true);
    hogya = true;
}

void Second_On::bind(engine::Binder<Second_On>& binder) {
    binder.field("Second_Enemy", &Second_On::Second_Enemy).field("hogya", &Second_On::hogya);
}

}  // namespace mission
