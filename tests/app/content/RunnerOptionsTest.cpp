/*
 * Runs the whole game headless from a timed input script and checks the JSON it dumps at the end.
 * A helper owns a scratch folder with the script and gives each run its own save and dump file.
 * The first dump is parsed to see that the script took effect; a second run must then reproduce
 * its text exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/GameRunner.h"
#include "app/Settings.h"

namespace {

using Json = nlohmann::json;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns a pointer into dump, which must outlive it, or null when no object has that path.
const Json* objectAt(const Json& dump, const std::string& path) {
    for (const Json& object : dump["objects"])
        if (object["path"] == path) return &object;
    return nullptr;
}

// The mission, replayed from a script with a fresh save each time, and dumped.
struct ScriptedMission {
    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("content-runner-options-" + std::to_string(::getpid()));

    ScriptedMission() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before run() uses it.
        std::ofstream(dir / "play.txt") << "0.5 click MenuCanvas/Instructions/Panel/Continue\n"
                                           "0.6 stick 0.0 1.0\n"
                                           "2.0 stick 0 0\n"
                                           "2.5 quit\n";
    }
    ~ScriptedMission() { std::filesystem::remove_all(dir); }

    // Each call needs a new name, or it would start from the save of an earlier run.
    std::string run(const std::string& name) {
        game::Settings settings;
        settings.headless = true;
        settings.scene = "Mission";
        settings.mission = 1;
        settings.prefs = dir / (name + ".db");
        settings.input = dir / "play.txt";
        settings.dump = dir / (name + ".json");
        testing::internal::CaptureStderr();
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(game::runGame(settings), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("Input:"), std::string::npos) << err;
        return readFile(*settings.dump);
    }
};

TEST(RunnerOptions, AScriptPlaysTheMissionTheSameWayEveryTime) {
    ScriptedMission mission;
    const std::string first = mission.run("first");
    const Json dump = Json::parse(first);
    EXPECT_EQ(dump["scene"], "Mission");
    EXPECT_NEAR(dump["unscaledTime"].get<double>(), 2.5, 1e-6) << "quit ends the run in that frame";

    const Json* instructions = objectAt(dump, "MenuCanvas/Instructions");
    ASSERT_NE(instructions, nullptr);
    EXPECT_EQ((*instructions)["activeSelf"], false) << "Continue was clicked";
    const Json* hero = nullptr;
    for (const Json& object : dump["objects"])
        if (object["tag"] == "Player" && object["activeInHierarchy"] == true) hero = &object;
    ASSERT_NE(hero, nullptr);
    const Json* spawn = objectAt(dump, "Heroes/Zephyra");  // an unused hero still at the start
    ASSERT_NE(spawn, nullptr);
    EXPECT_GT((*hero)["position"][2].get<double>(), (*spawn)["position"][2].get<double>() + 3.0)
        << "the stick walked the hero forward";

    // Compared as text, so a difference in any dumped value fails, including one caused by state
    // the first run left in the process.
    EXPECT_EQ(mission.run("second"), first);
}

}  // namespace
