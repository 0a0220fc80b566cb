/*
 * Records the current level as completed in the prefs, then loads scene 0.
 */
#include "mission/missionComplete.h"

#include "engine/core/World.h"
#include "shared/SavedProgress.h"

namespace mission {

void missionComplete::LevelComplete() {
    shared::SavedProgress(world().prefs()).recordCurrentLevelCompleted();
    world().loadScene(0);
}

}  // namespace mission
