#include "menus/LevelManager.h"

#include "level/SavedProgress.h"

namespace menus {

void LevelManager::LevelCompleted(engine::PrefStore& store) {
    level::SavedProgress progress(store);
    progress.setLevelFlag(progress.currentLevel(level::CurrentLevelReader::Selection), 1);
}

}  // namespace menus
