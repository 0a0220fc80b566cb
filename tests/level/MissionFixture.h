/*
 * Sets up a world for mission tests, holding a mission scene read from a JSON file and three empty
 * loading scenes, so that leaving the mission has somewhere to go. Construction registers the game
 * types and resets class-wide values, but the mission itself enters with load(), which has to run
 * before the controller or an object is looked up. Lookups by path walk the world's roots and
 * reach hidden objects too, so a test can inspect or switch on a panel that is not showing.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameTypes.h"
#include "ads/AdRequestJournal.h"
#include "ads/BannerAd.h"
#include "level/level_setting.h"
#include "level/vGameController.h"
#include "mission/EnemyCharacter.h"
#include "support/TestWorld.h"

namespace level_test {

inline std::string readFixture(const char* name) {
    // A file that cannot be opened gives an empty string here, so the trouble first shows when the
    // scene is loaded.
    std::ifstream in(std::string(LEVEL_FIXTURE_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mission fixture scene with the loading scenes it leads to, and the
// class-wide values set back as at app start.
struct MissionScene {
    test_support::TestWorld tw{engine::InlineScenes()
                                   .scene("Mission", readFixture("mission_fixture.json"))
                                   .scene("Loading", R"({"objects": []})")
                                   .scene("Loading_mm", R"({"objects": []})")
                                   .scene("Loading_Levels", R"({"objects": []})")};

    MissionScene() {
        game::registerGameTypes(tw->types());
        // Static members outlive the world of one test and would otherwise carry their values into
        // the next test of the same process.
        level::vGameController::kill = 0;
        level::vGameController::enemy_kill = 0;
        level::vGameController::enemyscore = 0;
        ads::BannerAd::showBanner = true;
        // What an earlier mission of the run would have left.
        level::level_setting::enemies_count = 0;
        level::level_setting::missiontime = 30.0f;
    }

    void load() {
        tw.load("Mission");
        // ADD_FAILURE marks the test as failed without ending it, so the caller runs on after a
        // failed load.
        if (tw->activeSceneName() == "Mission") return;
        std::string lines;
        for (const auto& l : tw.log().captured()) lines += l.text + "\n";
        ADD_FAILURE() << "the mission fixture did not load:\n" << lines;
    }
    level::vGameController& controller() { return *tw->find("Controller")->getComponent<level::vGameController>(); }
    // The object at a path from a root, active or not.
    engine::GameObject* object(std::string_view path) {
        // "Canvas/Instructions" splits at index 6 into the root name "Canvas" and the rest
        // "Instructions". Without a slash the whole path is the root name. When several roots
        // share a name, the search goes on until one of them has the child.
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (std::size_t i = 0; i < tw->rootCount(); ++i) {
            engine::GameObject& root = tw->root(i);
            if (root.name() != first) continue;
            if (slash == std::string_view::npos) return &root;
            if (auto* found = root.findChild(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    engine::GameObject& at(std::string_view path) {
        engine::GameObject* found = object(path);
        if (!found) throw std::runtime_error("no object at " + std::string(path));
        return *found;
    }
    bool shown(std::string_view path) {
        engine::GameObject* found = object(path);
        // A path that names nothing counts as not shown, the same as a hidden object.
        return found && found->activeInHierarchy();
    }
    const ads::AdRequestJournal& ads() { return ads::AdRequestJournal::of(tw.world()); }
};

}  // namespace level_test
