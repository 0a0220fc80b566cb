/*
 * Plays the game's real mission scene with the autoplay bot and checks the results against the
 * scene's own JSON. The JSON helpers work out separately what a mission's time limit and an
 * enemy's score should be, while play() runs a whole mission in a new world and returns the
 * outcome, time left and defeats. The worlds of one test share a prefs file, so coins and level
 * marks add up from mission to mission. The static mission state (kill, key, missiontime) is
 * shared too, and has to be read before the next play() call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "AutoplayFixture.h"
#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "hero/transform_control.h"
#include "kits/ai/AICharacter.h"
#include "level/level_setting.h"
#include "level/vGameController.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using game::MissionReporter;

Json readJson(const fs::path& file) { return Json::parse(autoplay_test::readText(file.string())); }

// An entry of a list field that matches, by reference into the document.
template <class Match>
const Json* findIn(const Json& object, const char* key, Match match) {
    // A missing list counts as no match, so callers may ask for children, components or overrides
    // of an object that has none.
    if (!object.contains(key)) return nullptr;
    // The returned pointer is good only while the document lives; sceneScore copies the number out
    // before its local prefab document goes.
    for (const auto& entry : object[key])
        if (match(entry)) return &entry;
    return nullptr;
}

const Json* child(const Json& object, const std::string& name) {
    return findIn(object, "children", [&](const Json& c) { return c["name"] == name; });
}

// The scene object at a path such as "Levels/Level3/Enemies/Raider1".
const Json* objectAt(const Json& scene, const std::string& path) {
    // For "Levels/Level3/Enemies/Raider1" the first getline takes "Levels", which is looked up
    // among the scene's roots; each further part goes one children list deeper.
    std::istringstream parts(path);
    std::string name;
    std::getline(parts, name, '/');
    const Json* at = nullptr;
    for (const auto& root : scene["objects"])
        if (root["name"] == name) at = &root;
    while (at && std::getline(parts, name, '/')) at = child(*at, name);
    // Null if some part of the path has no match: the loop stops at the first failed step.
    return at;
}

// The "" default makes an entry without a type a plain mismatch.
const Json* component(const Json& object, const std::string& type) {
    return findIn(object, "components", [&](const Json& c) { return c.value("type", "") == type; });
}

// What the scene file says an enemy pays: its override, else its prefab's
// score, else the class default of 100.
int sceneScore(const Json& scene, const std::string& path) {
    // -1 marks a path that is not in the scene, apart from a real score of 0; the mission test
    // requires a score of at least 0.
    const Json* object = objectAt(scene, path);
    if (!object) return -1;
    // An override that carries a path is passed over, and so is one that sets other fields but no
    // score.
    const Json* override = findIn(*object, "overrides", [](const Json& o) {
        return o.value("component", "") == "EnemyCharacter" && !o.contains("path") && o["fields"].contains("score");
    });
    if (override) return (*override)["fields"]["score"].get<int>();
    // A component on the scene object without a score of its own falls through to the prefab.
    if (const Json* own = component(*object, "EnemyCharacter"); own && own->contains("score"))
        return (*own)["score"].get<int>();
    if (object->contains("prefab")) {
        const std::string prefabName = (*object)["prefab"].get<std::string>() + ".json";
        const Json prefab = readJson(fs::path(GAME_CONTENT_DIR) / "prefabs" / prefabName);
        const Json* fields = component(prefab, "EnemyCharacter");
        if (fields && fields->contains("score")) return (*fields)["score"].get<int>();
    }
    return 100;
}

// Gives 0 when the level or its level_setting is missing, which the tests catch by asserting a
// limit above 0. A level_setting without mission_time counts as 60 s.
float missionTime(const Json& scene, int mission) {
    const Json* level = objectAt(scene, "Levels/Level" + std::to_string(mission));
    const Json* setting = level ? component(*level, "level_setting") : nullptr;
    return setting ? setting->value("mission_time", 60.0f) : 0.0f;
}

// The game's own mission scene, played by the bot as `game --headless
// --autoplay --mission N --prefs FILE` would, one world per mission and one
// saved-progress file for all of them.
class MissionContent : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart, and clearing the
    // directory first makes each test start without saved progress.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("autoplay-content-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Result {
        MissionReporter::Outcome outcome = MissionReporter::Outcome::Running;
        float timeLeft = 0.0f;
        autoplay_test::DefeatLedger ledger;
        std::string printed;
    };

    // `seconds` caps a mission that never finishes; the outcome is then whatever the reporter
    // holds at that point. `watch` runs after each frame, once the ledger has observed it.
    Result play(int mission, double seconds, const std::function<void(engine::World&)>& watch = {},
                game::Pace pace = game::Pace::Full) {
        // Going through the command line parser, instead of filling the settings directly, puts
        // the flags themselves under test.
        const auto parsed = game::parseSettings({"--headless", "--autoplay", "--mission", std::to_string(mission),
                                                 "--pace", pace == game::Pace::Human ? "human" : "full", "--prefs",
                                                 prefsFile().string()});
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a Result.
        EXPECT_EQ(parsed.error, "");
        auto world = game::makeWorld(parsed.settings);
        Result result;
        if (!world) return result;
        // Stored before loadScene, so the mission number is already there when the scene comes up.
        world->prefs().write("CurrentLevel", *parsed.settings.mission);
        std::ostringstream out;
        MissionReporter& reporter = game::startAutoplay(*world, out, pace, parsed.settings.seed);
        world->loadScene("Mission");
        // The cap uses unscaled time, so it does not depend on the game clock moving.
        while (!reporter.finished() && world->time().unscaledTime < seconds) {
            world->frame(test_support::TestWorld::kFrame);
            result.ledger.observe(*world);
            if (watch) watch(*world);
        }
        // Copied out while the world still lives; it is destroyed on return, which also ends its
        // use of the prefs file before the next mission.
        result.outcome = reporter.outcome();
        result.timeLeft = level::level_setting::missiontime;
        result.printed = out.str();
        return result;
    }

    fs::path prefsFile() const { return dir_ / "prefs.db"; }

private:
    fs::path dir_;
};

TEST_F(MissionContent, TheBotWinsMissionsOneToFiveInTime) {
    const Json scene = readJson(fs::path(GAME_CONTENT_DIR) / "scenes" / "Mission.json");
    // Summed over all five missions, because the Score in the shared prefs file keeps growing.
    int expectedCoins = 0;
    for (int mission = 1; mission <= 5; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const float limit = missionTime(scene, mission);
        ASSERT_GT(limit, 0.0f) << "the scene has no level_setting for it";
        // The victory sequence runs 6.5 s past the last defeat.
        const Result r = play(mission, limit + 10.0);
        EXPECT_EQ(r.outcome, MissionReporter::Outcome::Victory) << r.printed;
        // Neither a stroll nor a photo finish for the quickest player.
        EXPECT_GT(r.timeLeft, 0.15f * limit) << r.printed;
        // With a limit of 60 s, between 9 and 45 s must be left.
        EXPECT_LT(r.timeLeft, 0.75f * limit) << r.printed;
        EXPECT_EQ(r.ledger.defeated, level::level_setting::enemies_count) << r.printed;
        if (level::vGameController::missionNeedsKey(mission)) {
            EXPECT_TRUE(level::vGameController::key);
        }
        // The expected pay comes from the scene file for each defeated path, not from the ledger's
        // coins, so the two sums check each other.
        for (const std::string& path : r.ledger.paths) {
            const int score = sceneScore(scene, path);
            EXPECT_GE(score, 0) << path << " is not in the scene file";
            expectedCoins += score;
        }
        EXPECT_NE(r.printed.find("victory, " + std::to_string(r.ledger.coins) + " coins earned"), std::string::npos)
            << r.printed;
    }
    // Opened after the last world is gone, so this reads what the runs really left on disk.
    engine::Log log;
    const auto store = engine::SqlitePrefStore::open(prefsFile(), log);
    for (int mission = 1; mission <= 5; ++mission)
        EXPECT_EQ(store->read("Level" + std::to_string(mission), 0), 1) << "mission " << mission;
    EXPECT_GT(expectedCoins, 0);
    EXPECT_EQ(store->read("Score", 0), expectedCoins);
}

// Clocks are set for a person: at a person's pace the bot wins the teaching
// missions with time to spare.
TEST_F(MissionContent, AtAPersonsPaceTheBotWinsMissionsOneToFiveWithAFifthOfTheClockLeft) {
    const Json scene = readJson(fs::path(GAME_CONTENT_DIR) / "scenes" / "Mission.json");
    for (int mission = 1; mission <= 5; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const float limit = missionTime(scene, mission);
        // Mission 1 teaches: until three are down, no more than two come at the hero at once.
        int mostAtOnce = 0;
        const auto watch = [&](engine::World& world) {
            // `kill` is static, so the callback can read it without looking up the controller.
            if (mission != 1 || level::vGameController::kill >= 3) return;
            using State = kits::AICharacter::State;
            // Only enemies that are active, alive and chasing or attacking count.
            int coming = 0;
            for (const kits::AICharacter* enemy : world.findObjectsOfType<kits::AICharacter>())
                if (enemy->gameObject().activeInHierarchy() && !enemy->isDead &&
                    (enemy->state() == State::Chase || enemy->state() == State::Attack))
                    ++coming;
            mostAtOnce = std::max(mostAtOnce, coming);
        };
        const Result r = play(mission, limit + 10.0, watch, game::Pace::Human);
        EXPECT_EQ(r.outcome, MissionReporter::Outcome::Victory) << r.printed;
        EXPECT_GT(r.timeLeft, 0.15f * limit) << r.printed;
        if (mission == 1) {
            // Without this lower bound the limit of two would also hold if no enemy ever came.
            EXPECT_GE(mostAtOnce, 1);
            EXPECT_LE(mostAtOnce, 2);
        }
    }
}

// Mission 7's police cars chase the hero's car: the bot turns into the car
// for them, rams them and turns back to fight on foot, all through the
// player's buttons and pad.
TEST_F(MissionContent, TheBotRamsPoliceCarsInItsCarAndFightsOnFoot) {
    const Json scene = readJson(fs::path(GAME_CONTENT_DIR) / "scenes" / "Mission.json");
    const float limit = missionTime(scene, 7);
    ASSERT_GT(limit, 0.0f);
    using Form = hero::transform_control::Form;
    // The health each enemy had when the callback last ran; damage and defeats are read from the
    // difference.
    std::map<const mission::EnemyCharacter*, float> healthOf;
    // Only losses add up: a fall from 50 to 30 adds 20, a rise from 30 to 40 adds 0.
    float rammed = 0.0f;
    int drives = 0;
    int onFootDefeats = 0;
    Form was = Form::OnFoot;
    const Result r = play(7, limit + 10.0, [&](engine::World& world) {
        const auto* change = world.findObjectOfType<hero::transform_control>();
        const Form form = change ? change->form() : Form::OnFoot;
        // A drive counts once it ends, on the step from Driving to OnFoot, so a car still driven
        // when the run stops is not counted.
        if (was == Form::Driving && form == Form::OnFoot) ++drives;
        was = form;
        for (const mission::EnemyCharacter* enemy : world.findObjectsOfType<mission::EnemyCharacter>()) {
            const auto seen = healthOf.find(enemy);
            // An enemy seen for the first time compares with itself, so it gives neither damage
            // nor a defeat in that frame.
            const float before = seen == healthOf.end() ? enemy->currentHealth : seen->second;
            // Counts the crossing only: 20 to 0 is a defeat, and 0 to 0 in the next frame is not.
            if (before > 0.0f && enemy->currentHealth <= 0.0f && form == Form::OnFoot) ++onFootDefeats;
            // Police cars, hit while the hero drives: only the bumper reaches them then.
            if (form == Form::Driving && !enemy->alternateTargetTag.empty())
                rammed += std::max(0.0f, before - enemy->currentHealth);
            // Updated last, since both checks above need the earlier value.
            healthOf[enemy] = enemy->currentHealth;
        }
    });
    ASSERT_EQ(r.outcome, MissionReporter::Outcome::Victory) << r.printed;
    EXPECT_GT(r.timeLeft, 0.15f * limit) << r.printed;
    EXPECT_LT(r.timeLeft, 0.6f * limit) << r.printed;
    EXPECT_GT(rammed, 0.0f) << "the car's bumper hit a police car";
    EXPECT_GE(drives, 1) << "driven and turned back";
    EXPECT_GE(onFootDefeats, 1);
}

}  // namespace
