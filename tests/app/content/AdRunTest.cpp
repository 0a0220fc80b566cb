/*
 * Runs the real game headless with scripted clicks and simulated ad answers, then judges it by
 * what it leaves behind: the saved coins, the captured stderr log or the scene dump. AdRun owns
 * the working directory, can put coins in the prefs file before a run and reads them back
 * afterwards. The pause test replays one script three times with different end times and compares
 * the dumps, so it relies on equal input giving equal runs.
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

#include <nlohmann/json.hpp>

namespace {

// Stands for "no Score saved": as coinsBefore it skips the seeding, and as the read default it is
// what coins() returns when nothing was written.
constexpr int kAbsent = -1;

// The real game, headless, with a script of clicks and ads as `--ads` says;
// the saved coins read back from the file afterwards.
struct AdRun {
    // Per process: other checkouts may run the same suite at the same time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("content-ad-runs-" + std::to_string(::getpid()));
    // The stderr of the latest run() call; each call replaces it.
    std::string log;

    // The directory is the same for every AdRun in the process, so creating a second one deletes
    // the files of the first. Its log stays, being held in memory.
    AdRun() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AdRun() { std::filesystem::remove_all(dir); }

    // The script and the coins must be on disk before runGame starts, since the game gets both
    // only as file paths.
    void run(const char* scene, const char* ads, const std::string& script, double seconds, int coinsBefore = kAbsent) {
        game::Settings settings;
        settings.headless = true;
        settings.scene = scene;
        settings.seconds = seconds;
        settings.prefs = dir / "prefs.db";
        std::string error;
        // `ads` must be text that the parser accepts, because the result is dereferenced at once.
        settings.ads = *sdk::AdSettings::parse(ads, error);
        settings.input = dir / "clicks.txt";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game opens the file.
        std::ofstream(*settings.input) << script;
        // Seeding comes before the stderr capture and uses its own capturing log, so it adds
        // nothing to `log`.
        if (coinsBefore != kAbsent) {
            engine::Log quiet;
            quiet.capture();
            engine::SqlitePrefStore::open(*settings.prefs, quiet)->write("Score", coinsBefore);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(game::runGame(settings), 0);
        log = testing::internal::GetCapturedStderr();
    }
    // Opens the file anew, so it sees what was saved rather than anything the game held in memory.
    int coins() {
        engine::Log quiet;
        quiet.capture();
        return engine::SqlitePrefStore::open(dir / "prefs.db", quiet)->read("Score", kAbsent);
    }
    bool logged(const std::string& line) const { return log.find(line) != std::string::npos; }
    // The log without the scene load times, which differ from run to run.
    std::string untimedLog() const {
        // Drops whole lines that contain a load time; the remaining lines can be compared between
        // runs as text.
        std::istringstream lines(log);
        std::string kept;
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
    // A finished video of the second network pays 50 (1200 to 1250) and a skipped one pays
    // nothing. With both networks filled the first one serves and pays 100 (1200 to 1300), without
    // a notice. With no ads and no saved coins, Score must stay absent.
    const Case cases[] = {
        {"none", kAbsent, kAbsent, "Notice: No Video is Availble"},
        {"second.rewardedVideo=fill:finish", 1200, 1250, "Notice: Reward is Added"},
        {"second.rewardedVideo=fill:skip", 1200, 1200, "Notice: Reward is Gone Because You Skip the Video"},
        {"first.rewardedvideo=fill:finish,second.rewardedVideo=fill", 1200, 1300, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        AdRun run;
        // The click comes at 2 s, which leaves 18 s of the run for the video and its reward.
        run.run("LevelManager", c.ads, "2.0 click Canvas/WatchVideo\n", 20, c.before);
        EXPECT_EQ(run.coins(), c.after);
        if (c.notice) {
            EXPECT_TRUE(run.logged(c.notice)) << run.log;
        } else {
            EXPECT_FALSE(run.logged("Notice:")) << run.log;
        }
    }
}

// Two runs of the same scene and length differ only in the click, so equal logs mean that the
// request added no line.
TEST(AdRuns, WithBothNetworksEmptyAnInterstitialRequestLogsNothing) {
    AdRun quiet;
    quiet.run("AdTest", "none", "# no request\n", 4);
    AdRun asked;
    asked.run("AdTest", "none", "1.0 click Canvas/CallInterstitialAd\n", 4);
    EXPECT_EQ(asked.untimedLog(), quiet.untimedLog());
}

// The scene as `--dump` wrote it when a headless mission run of `seconds` ended.
nlohmann::json missionDump(const std::filesystem::path& dir, const std::string& script, double seconds) {
    // Needs `dir` to exist already; the test gets it from an AdRun that it never runs.
    game::Settings settings;
    settings.headless = true;
    settings.mission = 1;
    settings.seconds = seconds;
    settings.prefs = dir / "prefs.db";
    std::string error;
    settings.ads = *sdk::AdSettings::parse("all", error);
    settings.input = dir / "pause.txt";
    std::ofstream(*settings.input) << script;
    settings.dump = dir / "dump.json";
    // The runs share one directory, so saved progress is removed to give each the same start.
    std::filesystem::remove(*settings.prefs);
    testing::internal::CaptureStderr();
    EXPECT_EQ(game::runGame(settings), 0);
    // Ends the capture and throws the text away; only the dump matters here.
    testing::internal::GetCapturedStderr();
    return nlohmann::json::parse(std::ifstream(*settings.dump));
}

const nlohmann::json& objectAt(const nlohmann::json& dump, const std::string& path) {
    // Gives the failure path something to return by reference that outlives the call.
    static const nlohmann::json none;
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return object;
    ADD_FAILURE() << "no " << path << " in the dump";
    return none;
}

// `field` of the first component of `type` (any type when empty) that has it.
nlohmann::json fieldOf(const nlohmann::json& object, const std::string& type, const std::string& field) {
    // A component of the right type without the field is passed over, and the search goes on.
    for (const auto& component : object["components"])
        if ((type.empty() || component["type"] == type) && component["fields"].contains(field))
            return component["fields"][field];
    ADD_FAILURE() << "no " << field << " on " << object["path"];
    return {};
}

// What the player reads of the mission: the countdown, the hero's health, the game clock.
struct MissionReading {
    // Filled by position in readMission, so the order of the fields matters.
    std::string countdown;
    double health;
    double gameTime;
    bool adUp;
    bool paused;
};

MissionReading readMission(const nlohmann::json& dump) {
    // The hero is found by its tag and its active state, so Player objects that are switched off
    // are left out.
    std::string hero;
    for (const auto& object : dump["objects"])
        if (object["tag"] == "Player" && object["activeInHierarchy"] == true) hero = object["path"];
    // The health is looked up with an empty type, so the check does not depend on which component
    // holds it.
    return {fieldOf(objectAt(dump, "Canvas/Timer"), "Text", "text").get<std::string>(),
            fieldOf(objectAt(dump, hero), "", "currentHealth").get<double>(),
            dump["time"].get<double>(), objectAt(dump, "SdkAdLayer/FullScreenAd")["activeSelf"].get<bool>(),
            dump["gamePaused"].get<bool>()};
}

TEST(AdRuns, TheMissionStandsStillUnderTheInterstitialThatFollowsAPause) {
    AdRun run;
    // Into the mission and its fight, a pause at 19 s, the resume at 20 s
    // brings the interstitial (5 s headless).
    const std::string script =
        "1.0 click MenuCanvas/Instructions/Panel/Continue\n"
        "2.0 stick 0.0 1.0\n"
        "19.0 click Canvas/PauseButton\n"
        "20.0 click MenuCanvas/PauseMenu/Panel/Resume\n";
    // The first run ends as the resume brings the ad up, the second as its 5 s are over, and the
    // third 2 s later.
    const MissionReading shown = readMission(missionDump(run.dir, script, 20.0));
    const MissionReading closed = readMission(missionDump(run.dir, script, 25.0));
    const MissionReading later = readMission(missionDump(run.dir, script, 27.0));
    EXPECT_TRUE(shown.adUp && shown.paused);
    EXPECT_FALSE(closed.adUp || closed.paused) << "the interstitial closes after 5 s";
    // Exact equality, with no tolerance: the clock must not have moved at all between the two
    // dumps.
    EXPECT_EQ(closed.countdown, shown.countdown);
    EXPECT_EQ(closed.health, shown.health);
    EXPECT_EQ(closed.gameTime, shown.gameTime) << "not a moment of game time passed under the ad";
    // From 25 to 27 s of running time the game clock must gain the same 2 s.
    EXPECT_NEAR(later.gameTime - closed.gameTime, 2.0, 1e-6) << "and the game goes on afterwards";
}

}  // namespace
