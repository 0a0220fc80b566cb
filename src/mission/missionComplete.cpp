#include "mission/missionComplete.h"

#include "engine/core/World.h"
#include "menus/LevelManager.h"

namespace mission {

void missionComplete::LevelComplete() {
    menus::LevelManager::LevelCompleted(world().prefs());
    world().loadScene(0);
}

}  // namespace mission
