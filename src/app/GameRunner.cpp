#include "app/GameRunner.h"

#include <iostream>

#include "engine/prefs/PrefsPath.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/SceneSource.h"

#ifndef GAME_CONTENT_DIR
#define GAME_CONTENT_DIR "content"
#endif

namespace game {

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;
}

std::unique_ptr<engine::World> makeWorld(const Settings& settings) {
    std::unique_ptr<engine::SceneSource> scenes;
    try {
        scenes = std::make_unique<engine::ContentDirectory>(settings.content.value_or(GAME_CONTENT_DIR));
    } catch (const engine::ContentError& e) {
        std::cerr << e.what() << "\n";
        return nullptr;
    }
    const auto prefsFile = settings.prefs.value_or(engine::defaultPrefsPath(kGameDirName));
    auto openPrefs = [prefsFile](engine::Log& log) { return engine::SqlitePrefStore::open(prefsFile, log); };
    auto world = std::make_unique<engine::World>(engine::WorldSetup{std::move(scenes), openPrefs, settings.seed});
    // Headless runs (tests, CI) record the pages they would open.
    if (!settings.headless) world->setAddressOpener(std::make_unique<engine::SystemAddressOpener>(world->log()));
    return world;
}

int runGame(const Settings& settings) {
    auto world = makeWorld(settings);
    if (!world) return 1;
    if (settings.scene) {
        world->loadScene(*settings.scene);
    } else {
        world->loadScene(0);
    }
    if (!settings.headless) {
        world->log().warning("Window: this build has no window yet; running headless");
    }
    const double limit = settings.seconds;
    while (!world->quitRequested()) {
        world->frame(kHeadlessFrame);
        if (limit > 0.0 && world->time().unscaledTime >= limit - engine::Time::epsilon) break;
        if (limit <= 0.0 && settings.headless) break;
    }
    world->log().info("Game: ran " + std::to_string(world->time().frameCount) + " frames in scene '" +
                      world->activeSceneName() + "'");
    return 0;
}

}  // namespace game
