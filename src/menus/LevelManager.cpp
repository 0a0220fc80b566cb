#include "menus/LevelManager.h"

#include "shared/SavedProgress.h"

namespace menus {

void LevelManager::LevelCompleted(engine::PrefStore& store) {
    shared::SavedProgress(store).recordCurrentLevelCompleted();
}

}  // namespace menus
