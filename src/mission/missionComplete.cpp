/*
 * Records the current level through the world's prefs before asking for scene 0, and registers
 * LevelComplete by name with the binder.
 */
#include "mission/missionComplete.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "shared/SavedProgress.h"

namespace mission {

void missionComplete::LevelComplete() {
    shared::SavedProgress(world().prefs()).recordCurrentLevelCompleted();
    world().loadScene(0);
}

void missionComplete::bind(engine::Binder<missionComplete>& binder) {
    binder.method("LevelComplete", &missionComplete::LevelComplete);
}

}  // namespace mission
