/*
 * Loads the scene named in a bound field when the bound method is called.
 */
#include "ads/AdTestLink.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

void AdTestLink::Open() { world().loadScene(SceneName); }

void AdTestLink::bind(engine::Binder<AdTestLink>& binder) {
    binder.field("SceneName", &AdTestLink::SceneName).method("Open", &AdTestLink::Open);
}

}  // namespace ads
