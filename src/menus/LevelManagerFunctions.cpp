#include "menus/LevelManagerFunctions.h"

#include "engine/core/World.h"
#include "level/SavedProgress.h"
#include "menus/SceneNames.h"

namespace menus {

void LevelManagerFunctions::ResetLevel() {
    level::SavedProgress(world().prefs()).eraseAll();
    world().loadScene(SceneNames::LevelManager);
}

void LevelManagerFunctions::NextLevelOpen() {
    level::SavedProgress progress(world().prefs());
    progress.setCurrentLevel(progress.currentLevel(level::CurrentLevelReader::Selection) + 1);
    progress.setLevelFlag(progress.currentLevel(level::CurrentLevelReader::Selection), 1);
    world().loadScene(SceneNames::LevelManager);
}

}  // namespace menus
