/*
 * Loads the scene named by the component's field when Open is called.
 */
#include "ads/AdTestLink.h"

#include "engine/core/World.h"

namespace ads {

void AdTestLink::Open() { world().loadScene(SceneName); }

}  // namespace ads
