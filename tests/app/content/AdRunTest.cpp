/*
 * Runs the game headless against a scripted ad setup and checks what a rewarded video or an
 * interstitial leaves behind: the saved coin count and the lines on stderr. AdRun holds one run:
 * it prepares a scratch folder, optionally stores a starting score, plays the click script and
 * keeps the captured log. The coins are read from the preference file after the game has returned,
 * so they show what was really saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

// Used both ways: as coinsBefore it means store no score, and as the read default it means no
// score was found. A run that starts at -1 and ends at -1 therefore never saved coins.
constexpr int kAbsent = -1;

// The real game, headless, with a script of clicks and ads as `--ads` says;
// the saved coins read back from the file afterwards.
struct AdRun {
    // Per process: other checkouts may run the same suite at the same time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("content-ad-runs-" + std::to_string(::getpid()));
    std::string log;

    AdRun() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AdRun() { std::filesystem::remove_all(dir); }

    // The store temporary that writes the starting score is gone before the game opens the same
    // file. Capture starts after that, so the log holds only what the game run wrote.
    void run(const char* scene, const char* ads, const std::string& script, double seconds, int coinsBefore = kAbsent) {
        game::Settings settings;
        settings.headless = true;
        settings.scene = scene;
        settings.seconds = seconds;
        settings.prefs = dir / "prefs.db";
        std::string error;
        settings.ads = *sdk::AdSettings::parse(ads, error);
        settings.input = dir / "clicks.txt";
        // The unnamed stream closes at the end of this statement, so the script is on disk before
        // the game reads it.
        std::ofstream(*settings.input) << script;
        if (coinsBefore != kAbsent) {
            engine::Log quiet;
            quiet.capture();
            engine::SqlitePrefStore::open(*settings.prefs, quiet)->write("Score", coinsBefore);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(game::runGame(settings), 0);
        log = testing::internal::GetCapturedStderr();
    }
    int coins() {
        engine::Log quiet;
        quiet.capture();
        return engine::SqlitePrefStore::open(dir / "prefs.db", quiet)->read("Score", kAbsent);
    }
    bool logged(const std::string& line) const { return log.find(line) != std::string::npos; }
    // The log without the scene load times, which differ from run to run.
    std::string untimedLog() const {
        std::istringstream lines(log);
        std::string kept;
        // getline strips the newline, so it is put back on the lines that are kept.
        for (std::string line; std::getline(lines, line);)
            if (line.find("] loaded in ") == std::string::npos) kept += line + "\n";
        return kept;
    }
};

TEST(AdRuns, TheLevelSelectionsWatchVideoButtonWalksTheRewardedChain) {
    struct Case {
        const char* ads;
        int before;
        int after;
        const char* notice;
    };
    const Case cases[] = {
        {"none", kAbsent, kAbsent, "Notice: No Video is Availble"},
        {"second.rewardedVideo=fill:finish", 1200, 1250, "Notice: Reward is Added"},
        {"second.rewardedVideo=fill:skip", 1200, 1200, "Notice: Reward is Gone Because You Skip the Video"},
        {"first.rewardedvideo=fill:finish,second.rewardedVideo=fill", 1200, 1300, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        AdRun run;
        run.run("LevelManager", c.ads, "2.0 click Canvas/WatchVideo\n", 20, c.before);
        EXPECT_EQ(run.coins(), c.after);
        if (c.notice) {
            EXPECT_TRUE(run.logged(c.notice)) << run.log;
        } else {
            // In this case the coins rise from 1200 to 1300, and the log must hold no notice at
            // all.
            EXPECT_FALSE(run.logged("Notice:")) << run.log;
        }
    }
}

TEST(AdRuns, WithBothNetworksEmptyAnInterstitialRequestLogsNothing) {
    AdRun quiet;
    quiet.run("AdTest", "none", "# no request\n", 4);
    // Both runs share one folder, since its name depends only on the process id. This constructor
    // empties it, so the second run starts as fresh as the first, whose log is already held in
    // memory.
    AdRun asked;
    asked.run("AdTest", "none", "1.0 click Canvas/CallInterstitialAd\n", 4);
    EXPECT_EQ(asked.untimedLog(), quiet.untimedLog());
}

}  // namespace
