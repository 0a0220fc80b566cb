/*
 * Two button actions that change the saved progress first and then load the level selection, whose
 * start reads the flags just written. ResetLevel goes further than LevelManager::Reset, which only
 * zeroes the level flags.
 */
#include "menus/LevelManagerFunctions.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "shared/SavedProgress.h"
#include "menus/SceneNames.h"

namespace menus {

void LevelManagerFunctions::ResetLevel() {
    shared::SavedProgress(world().prefs()).eraseAll();
    world().loadScene(SceneNames::LevelManager);
}

void LevelManagerFunctions::NextLevelOpen() {
    shared::SavedProgress(world().prefs()).openNextLevel();
    world().loadScene(SceneNames::LevelManager);
}

void LevelManagerFunctions::bind(engine::Binder<LevelManagerFunctions>& binder) {
    binder.method("ResetLevel", &LevelManagerFunctions::ResetLevel)
        .method("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);
}

}  // namespace menus
