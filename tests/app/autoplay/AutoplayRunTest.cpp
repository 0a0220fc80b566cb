/*
 * Runs the bot the way the command line does, from an argument list through parseSettings to
 * runGame, and checks the exit code, the printed text and the saved progress. Each test has a
 * folder with its own prefs file, which it fills or reads through a store opened just for that
 * access, outside the run. The coins expected of a victory are added up from the scene file and
 * not taken from the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AutoplayFixture.h"
#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

// A saved-progress file of its own for each test, gone afterwards.
class AutoplayCommand : public ::testing::Test {
protected:
    // The test name keeps tests of one process apart and the process id keeps processes apart.
    // Leftovers under the same name are removed first, so progress starts empty.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("autoplay-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path prefsFile() const { return dir_ / "prefs.db"; }
    // The store is a temporary that closes at the end of the statement, so it does not stay open
    // into a later run. A missing key reads as 0.
    int read(const char* key) {
        engine::Log log;
        return engine::SqlitePrefStore::open(prefsFile(), log)->read(key, 0);
    }
    void write(const char* key, int value) {
        engine::Log log;
        engine::SqlitePrefStore::open(prefsFile(), log)->write(key, value);
    }
    // No seconds: the run has no cap.
    int run(const std::string& seconds) {
        std::vector<std::string> args{"--headless", "--autoplay", "--mission", "1", "--content", AUTOPLAY_CONTENT_DIR,
                                      "--prefs", prefsFile().string()};
        if (!seconds.empty()) args.insert(args.end(), {"--seconds", seconds});
        const auto parsed = game::parseSettings(args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_TRUE(parsed.settings.autoplay);
        return game::runGame(parsed.settings);
    }

private:
    fs::path dir_;
};

// Adds an object's own enemies to those of all its descendants. With one enemy scored 50 and a
// child enemy without a score, the result is 50 + 100 = 150.
int scoresBelow(const engine::Json& object) {
    int coins = 0;
    for (const auto& c : object.value("components", engine::Json::array()))
        if (c["type"] == "EnemyCharacter") coins += c.value("score", 100);
    for (const auto& child : object.value("children", engine::Json::array())) coins += scoresBelow(child);
    return coins;
}

// Every enemy of the fixture's first mission is needed, so its coins are the
// sum of their scores in the scene file.
int levelOneCoins() {
    const auto scene = engine::Json::parse(autoplay_test::readText(AUTOPLAY_CONTENT_DIR "/scenes/Mission.json"));
    for (const auto& root : scene["objects"]) {
        if (root["name"] != "Levels") continue;
        for (const auto& level : root["children"])
            if (level["name"] == "Level1") return scoresBelow(level);
    }
    // Reached if the scene has no Levels/Level1; the victory test would then expect no coins at
    // all.
    return 0;
}

TEST_F(AutoplayCommand, ExitsZeroOnVictoryWithTheMissionRecordedAndPaid) {
    for (const char* seconds : {"130", ""}) {
        SCOPED_TRACE(*seconds ? "--seconds 130" : "without --seconds the bot plays to the end");
        // Both passes share one prefs file, so the first victory has to be wiped before the
        // second. Starting from 10 coins shows that the reward is added to the balance and does
        // not replace it.
        write("Score", 10);
        write("Level1", 0);
        EXPECT_EQ(run(seconds), 0);
        EXPECT_EQ(read("Level1"), 1);
        EXPECT_EQ(read("Score"), 10 + levelOneCoins());
    }
}

// Without --mission the bot plays from launch: instructions, menu, shop,
// level selection, loading, the mission; the run ends after one mission.
TEST_F(AutoplayCommand, WithoutAMissionPlaysTheWholeFlowFromLaunch) {
    const auto parsed = game::parseSettings({"--headless", "--autoplay", "--missions", "1", "--content",
                                             GAME_CONTENT_DIR, "--prefs", prefsFile().string(), "--seconds", "400"});
    ASSERT_EQ(parsed.error, "");
    testing::internal::CaptureStdout();
    const int code = game::runGame(parsed.settings);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    // Each search starts where the previous step was found, so the steps must appear in this
    // order; other output may lie between them.
    std::size_t at = 0;
    for (const char* step : {"scene Startup", "scene MainScene", "scene Loading_Characters", "scene CharacterShop",
                             "shop: playing Basalt", "scene Loading_Levels", "scene LevelManager", "scene Loading",
                             "scene Mission", "victory", "mission won (1 of 1 won)"}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << "missing, in order: " << step << "\n" << out;
    }
    EXPECT_EQ(read("show"), 1);
    EXPECT_EQ(read("Level1"), 1);
    EXPECT_EQ(read("itemBasalt"), 1);
}

TEST_F(AutoplayCommand, ExitsOneWhenTheRunEndsBeforeTheMissionAndSaysTheCapStoppedIt) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("4"), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(read("Level1"), 0);
    // Picks the last line by skipping its closing newline. For "a\nb\n" the size is 4, the search
    // back from index 2 finds the newline at 1, and the text from 2 on is "b\n".
    const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_EQ(last.rfind("stopped by --seconds 4 before the mission ended, time left ", 0), 0u) << out;
    // Reaching the --seconds limit must not be reported as the mission's own clock running out.
    EXPECT_EQ(out.find("time over"), std::string::npos) << out;
}

}  // namespace
