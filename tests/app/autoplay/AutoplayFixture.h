/*
 * Plays one mission scene with the autoplay bot and gathers what a test needs to judge the result.
 * AutoplayRun builds the test world, attaches the bot with its reporter and stores the mission
 * number; a test then calls load() and, if that succeeds, play(). After each frame of play,
 * DefeatLedger looks at the enemies itself, so its tally can be compared with the reporter's text
 * and the saved score.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "app/AutoplayBot.h"
#include "app/MissionReporter.h"
#include "engine/core/World.h"
#include "level/level_setting.h"
#include "level/vGameController.h"
#include "mission/EnemyCharacter.h"
#include "support/TestWorld.h"

namespace autoplay_test {

// A file that cannot be opened gives an empty string and no error.
inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

inline int countStarting(const std::vector<std::string>& all, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Watches the enemies of a run on its own: who was defeated, and the coins
// their components were set to pay.
class DefeatLedger {
public:
    // Living enemies are noted first, then the dead are counted and dropped, so a defeat is paid
    // once. An enemy already dead when first seen is not counted, nor is one destroyed between two
    // calls before its death was seen, so this has to run after every frame.
    void observe(engine::World& world) {
        for (mission::EnemyCharacter* enemy : world.findObjectsOfType<mission::EnemyCharacter>()) {
            const engine::Ref<mission::EnemyCharacter> ref(enemy);
            if (!enemy->isDead && std::find(alive_.begin(), alive_.end(), ref) == alive_.end()) alive_.push_back(ref);
        }
        std::erase_if(alive_, [this](const engine::Ref<mission::EnemyCharacter>& e) {
            if (e && e->isDead) {
                coins += e->score;
                defeated += 1;
                paths.push_back(e->gameObject().path());
            }
            return !e || e->isDead;
        });
    }
    int coins = 0;
    int defeated = 0;
    std::vector<std::string> paths;

private:
    std::vector<engine::Ref<mission::EnemyCharacter>> alive_;
};

// The scene `name` from `sceneText` in a test world, with the bot and its
// reporter, for mission `mission`; class-wide counters set back as at app start.
struct AutoplayRun {
    // `tw` and `out` must stay declared above `reporter`: members are initialised in this order,
    // and startAutoplay needs both.
    test_support::TestWorld tw;
    std::ostringstream out;
    game::MissionReporter& reporter;
    DefeatLedger ledger;
    std::string name;

    AutoplayRun(const std::string& sceneName, const std::string& sceneText, int mission)
        : tw(engine::InlineScenes().scene(sceneName, sceneText)),
          reporter(game::startAutoplay(tw.world(), out)),
          name(sceneName) {
        game::registerGameTypes(tw->types());
        level::vGameController::kill = 0;
        level::vGameController::enemy_kill = 0;
        level::vGameController::enemyscore = 0;
        // Written before load(), so the scene finds its mission number when it starts.
        tw.prefs().write("CurrentLevel", mission);
    }

    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    [[nodiscard]] bool load() {
        tw.load(name);
        if (tw->activeSceneName() == name) return true;
        std::string log;
        for (const auto& l : tw.log().captured()) log += l.text + "\n";
        ADD_FAILURE() << "the scene did not load:\n" << log;
        return false;
    }

    // Frames until the mission ends or `seconds` have passed.
    void play(double seconds) {
        // Counted from the present time, so a second play() continues with a full allowance of its
        // own.
        const double until = tw->time().unscaledTime + seconds;
        while (!reporter.finished() && tw->time().unscaledTime < until) {
            tw.frame();
            ledger.observe(tw.world());
        }
    }

    std::vector<std::string> printed() const { return lines(out.str()); }
};

}  // namespace autoplay_test
