/*
 * Requests the main scene as soon as the component starts, without a wait.
 */
#include "menus/loadingScript.h"

#include "engine/core/World.h"
#include "menus/SceneNames.h"

namespace menus {

void loadingScript::start() { world().loadScene(SceneNames::MainScene); }

}  // namespace menus
