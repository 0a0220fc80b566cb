/*
 * Waits briefly, then either loads the main scene or, while the instructions are unconfirmed,
 * opens their panel and leaves the loading to ok.
 */
#include "menus/loading_handler.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "shared/SavedProgress.h"
#include "menus/SceneNames.h"

namespace menus {

void loading_handler::start() { startRoutine(Play()); }

engine::Routine loading_handler::Play() {
    co_await engine::WaitSeconds{kWaitSeconds};
    if (shared::SavedProgress(world().prefs()).instructionsConfirmed()) {
        world().loadScene(SceneNames::MainScene);
        // Without this return the panel would be opened as well.
        co_return;
    }
    if (instruction) instruction->setActive(true);
}

void loading_handler::ok() {
    if (instruction) instruction->setActive(false);
    // Recorded before the scene change, so Play skips the panel from then on.
    shared::SavedProgress(world().prefs()).confirmInstructions();
    world().loadScene(SceneNames::MainScene);
}

void loading_handler::bind(engine::Binder<loading_handler>& binder) {
    binder.field("instruction", &loading_handler::instruction).method("ok", &loading_handler::ok);
}

}  // namespace menus
