/*
 * Checks the --mission option from both ends: parsing accepts whole numbers from 1 to 20 and
 * explains a refusal, and a short headless run saves the number under "CurrentLevel". The run goes
 * through game::runGame, and the preference file is reopened afterwards to see the stored value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

TEST(MissionOption, TakesAMissionNumberFrom1To20) {
    EXPECT_EQ(game::parseSettings({"--mission", "1"}).settings.mission, 1);
    EXPECT_EQ(game::parseSettings({"--mission", "20"}).settings.mission, 20);
    EXPECT_EQ(game::parseSettings({"--scene", "Mission", "--mission", "7"}).settings.mission, 7);
    EXPECT_FALSE(game::parseSettings({}).settings.mission.has_value());
    // The values just outside the range are refused, and so is text that only starts as a number,
    // such as "4x" or "3.5". The message quotes the value as typed, so the empty one ends in two
    // quotes.
    for (const char* bad : {"0", "21", "-3", "two", "3.5", "", "4x"})
        EXPECT_EQ(game::parseSettings({"--mission", bad}).error,
                  std::string("--mission needs a mission number from 1 to 20, not '") + bad + "'");
    EXPECT_EQ(game::parseSettings({"--mission"}).error, "--mission needs a value");
    EXPECT_NE(game::usage().find("--mission N"), std::string::npos);
}

TEST(MissionOption, IsSavedAsTheCurrentLevelBeforeTheSceneOpens) {
    const auto dir = std::filesystem::temp_directory_path() / ("content-mission-option-" + std::to_string(::getpid()));
    // Clears leftovers, so a 3 found below can only come from this run.
    std::filesystem::remove_all(dir);
    game::Settings settings;
    settings.headless = true;
    settings.seconds = 0.2;
    settings.scene = "Mission";
    settings.mission = 3;
    settings.prefs = dir / "prefs.db";
    testing::internal::CaptureStderr();
    EXPECT_EQ(game::runGame(settings), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("[warning]"), std::string::npos) << err;
    EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    EXPECT_NE(err.find("in scene 'Mission'"), std::string::npos) << err;
    engine::Log log;
    log.capture();
    // The default of 0 is no valid mission, so a missing entry can't pass for the saved 3.
    EXPECT_EQ(engine::SqlitePrefStore::open(settings.prefs.value(), log)->read("CurrentLevel", 0), 3);
    std::filesystem::remove_all(dir);
}

}  // namespace
