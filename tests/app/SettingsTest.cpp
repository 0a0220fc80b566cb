/*
 * Checks the command line parser and headless runs of the game built from its settings. Parser
 * tests compare the resulting settings or the exact message. Runner tests mostly make a throwaway
 * content folder, pass its settings to runGame and judge the exit code, the error output and the
 * prefs file left behind. The signal test starts the real executable as a child process, because a
 * signal and an exit status belong to a whole process. The runs keep their prefs file in a
 * temporary folder, so they leave a player's own progress alone.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <thread>

#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsLock.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/TempDir.h"
#include "engine/net/WebSystem.h"
#include "shared/DeveloperMode.h"

// POSIX leaves it to the program to declare this. It is passed on so that the spawned game gets
// the same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A content folder of its own: scenes/index.json and the scene files given.
class OwnContent {
public:
    // The index is written as given, so a test can hand in a broken one. Each map key becomes a
    // file name, and each stream closes at the end of its statement, so the files are complete
    // before a run reads them.
    explicit OwnContent(const std::string& index, const std::map<std::string, std::string>& scenes = {})
        : root_(test_support::uniqueTempDir("runner-content")) {
        fs::create_directories(root_ / "scenes");
        std::ofstream(root_ / "scenes" / "index.json") << index;
        for (const auto& [name, text] : scenes) std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }
    // The prefs file lives in this folder too and goes with it, so the object has to outlive the
    // runs that use its settings.
    ~OwnContent() { fs::remove_all(root_); }
    // A copy would share the folder, and the first of the two to go would delete it under the
    // other.
    OwnContent(const OwnContent&) = delete;
    OwnContent& operator=(const OwnContent&) = delete;

    // The short time limit ends a run that loads well. No scene is set, so the runner picks the
    // start-up scene itself unless a test names one.
    game::Settings headless() const {
        game::Settings settings;
        settings.headless = true;
        settings.seconds = 0.1;
        settings.content = root_;
        settings.prefs = root_ / "prefs.db";
        return settings;
    }

private:
    fs::path root_;
};

TEST(Settings, ReadsEveryOptionAndKeepsDefaultsForTheRest) {
    auto parsed = game::parseSettings({"--headless", "--scene", "MainScene", "--seconds", "2.5", "--seed", "7",
                                       "--prefs", "/tmp/p.db", "--mouse-look", "always", "--catalog",
                                       "http://127.0.0.1:8080", "--fallback", "https://localhost:8443"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings.headless);
    EXPECT_EQ(parsed.settings.scene, "MainScene");
    EXPECT_DOUBLE_EQ(parsed.settings.seconds, 2.5);
    EXPECT_EQ(parsed.settings.seed, 7u);
    EXPECT_EQ(parsed.settings.prefs, std::filesystem::path("/tmp/p.db"));
    EXPECT_FALSE(parsed.settings.content.has_value());
    EXPECT_TRUE(parsed.settings.mouseLookAlways);
    EXPECT_TRUE(parsed.settings.ads.field) << "without --ads: what a player meets in the field";
    // An --ads entry changes just the kind it names: the second video now fills, while
    // RewardedVideo still reads Empty.
    auto ads = game::parseSettings({"--ads", "second.rewardedVideo=fill:finish"});
    ASSERT_EQ(ads.error, "");
    EXPECT_EQ(ads.settings.ads.of(sdk::AdKind::SecondRewardedVideo).fill, sdk::Fill::Fill);
    EXPECT_EQ(ads.settings.ads.of(sdk::AdKind::RewardedVideo).fill, sdk::Fill::Empty);

    // --missions is valid only with --autoplay and without --mission, so this is its one accepted
    // form. The pace was not given and stays Full.
    auto flow = game::parseSettings({"--autoplay", "--missions", "3"});
    ASSERT_EQ(flow.error, "");
    EXPECT_EQ(flow.settings.missions, 3);
    EXPECT_FALSE(flow.settings.mission.has_value());
    EXPECT_EQ(flow.settings.pace, game::Pace::Full);
    // A pace also needs --autoplay, but unlike --missions it may be combined with --mission.
    auto human = game::parseSettings({"--autoplay", "--pace", "human", "--mission", "4"});
    ASSERT_EQ(human.error, "");
    EXPECT_EQ(human.settings.pace, game::Pace::Human);
    EXPECT_EQ(parsed.settings.catalogBase, "http://127.0.0.1:8080");
    EXPECT_EQ(parsed.settings.fallbackBase, "https://localhost:8443");
    EXPECT_FALSE(parsed.settings.offline);

    EXPECT_FALSE(parsed.settings.developer);
    EXPECT_TRUE(game::parseSettings({"--developer"}).settings.developer);

    auto network = game::parseSettings({"--offline", "--ca-file", "/tmp/ca.pem"});
    ASSERT_EQ(network.error, "");
    EXPECT_TRUE(network.settings.offline);
    EXPECT_EQ(network.settings.caFile, std::filesystem::path("/tmp/ca.pem"));
    EXPECT_TRUE(game::parseSettings({"--types"}).settings.showTypes);

    // An empty argument list is valid and gives a full set of defaults, including the seed 1.
    auto defaults = game::parseSettings({});
    EXPECT_EQ(defaults.error, "");
    EXPECT_FALSE(defaults.settings.headless);
    EXPECT_EQ(defaults.settings.seed, 1u);
    EXPECT_FALSE(defaults.settings.mouseLookAlways) << "looks while the right button is held";
    EXPECT_FALSE(defaults.settings.showTypes);
}

TEST(Settings, RejectsWhatItCannotUseWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is matched whole, so rewording one means editing it here. A suggestion appears
    // only for a near miss: "windowed" is two added characters from --windowed, while
    // "--fullscreen" is close to none of the options and gets no hint. 1e308 is a valid double and
    // fails on the range alone. An empty --prefs value counts as given, but is refused as a path.
    const Case cases[] = {
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds from 0 to 1000000, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds from 0 to 1000000, not '-1'"},
        {{"--seconds", "1e308"}, "--seconds needs a number of seconds from 0 to 1000000, not '1e308'"},
        {{"--seed", "1.5"}, "--seed needs a whole number, not '1.5'"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        // A slip of a letter or two: the nearest option --help lists.
        {{"--windowd"}, "unknown option '--windowd' (did you mean --windowed?)"},
        {{"windowed"}, "unknown option 'windowed' (did you mean --windowed?)"},
        {{"--versoin"}, "unknown option '--versoin' (did you mean --version?)"},
        {{"--mouselook", "always"}, "unknown option '--mouselook' (did you mean --mouse-look?)"},
        {{"--developr"}, "unknown option '--developr' (did you mean --developer?)"},
        {{"--mouse-look", "sometimes"}, "--mouse-look needs 'held' or 'always', not 'sometimes'"},
        {{"--autoplay", "--missions", "0"}, "--missions needs a number of missions from 1, not '0'"},
        {{"--missions", "2"}, "--missions goes with --autoplay, without --mission"},
        {{"--autoplay", "--mission", "1", "--missions", "2"}, "--missions goes with --autoplay, without --mission"},
        {{"--ads", "first.popup=fill"}, "--ads: unknown ad kind 'first.popup' (kinds: first.banner, first.bigbanner, "
                                        "first.interstitial, first.rewardedinterstitial, first.rewardedvideo, "
                                        "second.video, second.rewardedVideo)"},
        {{"--prefs", ""}, "--prefs needs a file path, not ''"},
        {{"--catalog", "file:///etc"}, "--catalog needs http:// or https://, a host and an optional port, such as "
                                       "http://127.0.0.1:8080, not 'file:///etc'"},
        {{"--fallback", "https://h:1/x"}, "--fallback needs http:// or https://, a host and an optional port, such as "
                                          "http://127.0.0.1:8080, not 'https://h:1/x'"},
        {{"--ca-file"}, "--ca-file needs a value"},
        {{"--autoplay", "--pace", "slow"}, "--pace needs 'full' or 'human', not 'slow'"},
        {{"--pace", "human"}, "--pace goes with --autoplay"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::parseSettings(c.args).error, c.message);
}

TEST(GameRunner, RunsTheStartupSceneHeadlessForTheGivenSeconds) {
    // Only the path is built here. The folder is cleared of leftovers and not made again, so the
    // run has to create it along with the file.
    const auto prefs = std::filesystem::temp_directory_path() / ("game-runner-test-" + std::to_string(::getpid())) / "prefs.db";
    std::filesystem::remove_all(prefs.parent_path());
    game::Settings settings;
    settings.headless = true;
    settings.seconds = 0.5;
    settings.prefs = prefs;
    auto world = game::makeWorld(settings);
    ASSERT_TRUE(world);
    EXPECT_FALSE(world->sceneList().empty());
    // The world made above is still alive and was given the same prefs path. A held prefs lock
    // would make this run return 1, so the 0 also shows that making a world does not keep the
    // lock.
    EXPECT_EQ(game::runGame(settings), 0);
    EXPECT_TRUE(std::filesystem::exists(prefs)) << "the saved progress file is made on first run";
    std::filesystem::remove_all(prefs.parent_path());
}

TEST(GameRunner, ContentThatDoesNotLoadFailsTheRun) {
    // 1e400 is beyond the largest double, about 1.8e308, so Broken is well-formed text holding a
    // number that cannot be stored.
    const std::map<std::string, std::string> scenes = {
        {"Good", R"({"objects": [{"name": "A"}]})"},
        {"Broken", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"},
    };
    struct Case {
        const char* name;
        std::string index;
        std::optional<std::string> scene;
        const char* message;
    };
    // 300 nested lists go past the limit of 256 levels with room to spare, and every bracket is
    // closed, so depth is the only thing wrong.
    const std::string deepList = R"({"scenes": )" + std::string(300, '[') + std::string(300, ']') + "}";
    // With no scene requested, the first one in the list starts, which is why Broken moves to the
    // front in the second case. The messages are fragments, since the full output can contain the
    // temporary folder's path.
    const Case cases[] = {
        {"requested scene broken", R"({"scenes": ["Good", "Broken"]})", "Broken",
         "game: scene 'Broken' did not load (see the error above)"},
        {"start-up scene broken", R"({"scenes": ["Broken", "Good"]})", std::nullopt, "scene 'Broken' did not load"},
        {"requested scene unknown", R"({"scenes": ["Good", "Broken"]})", "Nowhere",
         "game: --scene: no scene 'Nowhere'; the scenes are: Good, Broken\n"},
        {"no scenes at all", R"({"scenes": []})", std::nullopt, "did not load"},
        {"number out of range in the list", R"({"scenes": ["Good", 1e400]})", std::nullopt,
         "index.json] is not valid JSON at scenes[1]: "},
        {"list nested too deep", deepList, std::nullopt, "nests deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnContent content(c.index, scenes);
        game::Settings settings = content.headless();
        settings.scene = c.scene;
        // Capturing has to begin before the run and be collected after it; the text is then added
        // to a failed check, as it would otherwise not be seen.
        testing::internal::CaptureStderr();
        const int code = game::runGame(settings);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(code, 0);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // The counterpart: Broken.json is still in the folder but not in the list, and the run
    // succeeds. An unlisted scene does no harm, and the failures above come from the content each
    // case names.
    OwnContent good(R"({"scenes": ["Good"]})", scenes);
    EXPECT_EQ(game::runGame(good.headless()), 0);
}

TEST(GameRunner, AContentFileThatIsNoFileFailsTheRunSayingSo) {
    struct Case {
        const char* name;
        // Puts something other than a regular file at the path it is given.
        std::function<void(const fs::path&)> make;
        const char* message;
    };
    // The link case expects the type of its target, so the check has to follow links. Without a
    // check before reading, the pipe could block the run and the device would never come to an
    // end.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Good.json] is a directory, not a file"},
        {"a pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "Good.json] is a named pipe, not a file"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "Good.json] is a character device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list names Good but no scene file is written, which leaves the path free for the
        // case to fill.
        OwnContent content(R"({"scenes": ["Good"]})");
        const game::Settings settings = content.headless();
        c.make(*settings.content / "scenes" / "Good.json");
        testing::internal::CaptureStderr();
        const int code = game::runGame(settings);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// Runs the game binary with `args` and sends it `signals` in order once its
// prefs file exists; its wait status.
int runAndSignal(const std::vector<std::string>& args, const fs::path& prefs, std::initializer_list<int> signals) {
    // GAME_EXECUTABLE is the path of the game binary, set by the build. It serves as both the
    // program to start and its first argument.
    std::vector<std::string> all{GAME_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so that vector must not change until the
    // spawn is done.
    for (std::string& a : all) argv.push_back(a.data());
    // The argument list has no count, so a null pointer has to mark its end.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // This applies in the child only: the game's error output is dropped and the test's own stays
    // as it is.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Reports failure through its return value, not errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // It is important to leave here: pid may still be -1, and kill with -1 would signal every
    // process this user may signal. The caller does not take -1 for a normal exit, so its check
    // fails.
    if (spawned != 0) return -1;
    // The game takes its signals before it makes the file.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The file serves as the sign that the game is ready for signals. The 60 seconds bound this
    // wait; after them the signals are sent all the same.
    while (!fs::exists(prefs) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int signal : signals) ::kill(pid, signal);
    // waitpid blocks until the game has ended and collects it, so the caller sees the files in
    // their final state.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(GameRunner, ASignalToStopEndsTheRunAsAQuitWithTheStoreClosed) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        OwnContent content(R"({"scenes": ["Good"]})", {{"Good", R"({"objects": [{"name": "A"}]})"}});
        // The run below is asked to last 1000000 seconds, so when it ends within the test, the
        // signal ended it.
        const game::Settings settings = content.headless();
        // A closed stdout's SIGPIPE first: it must not end the run.
        const int status = runAndSignal({"--headless", "--seconds", "1000000", "--content", settings.content->string(),
                                         "--prefs", settings.prefs->string(), "--mission", "3", "--scene", "Good"},
                                        *settings.prefs, {SIGPIPE, signal});
        // A process killed by a signal has no exit code, so this must hold before the code is
        // read. The message names the signal that got through.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // SQLite removes the -wal file when the last connection closes properly, so one left
        // behind means the process ended without closing the store.
        EXPECT_FALSE(fs::exists(fs::path(settings.prefs->string() + "-wal"))) << "the store was not closed";
        engine::Log log;
        // --mission 3 should have been saved as CurrentLevel. The fallback is 0, so reading 3
        // shows the value reached the disk.
        EXPECT_EQ(engine::SqlitePrefStore::open(*settings.prefs, log)->read("CurrentLevel", 0), 3);
    }
}

TEST(GameRunner, ASecondCopyOnTheSamePrefsFileSaysSoAndExits) {
    OwnContent content(R"({"scenes": ["Good"]})", {{"Good", R"({"objects": []})"}});
    const game::Settings settings = content.headless();
    // The test plays the first copy itself by holding the lock, so no second process is needed.
    auto first = engine::PrefsLock::acquire(*settings.prefs);
    ASSERT_EQ(first.outcome, engine::PrefsLock::Outcome::Held);
    testing::internal::CaptureStderr();
    EXPECT_EQ(game::runGame(settings), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is in use by another running copy of the game"), std::string::npos) << err;
    // The refusal must come before the store is opened, since opening would create the file.
    // Taking the lock does not create it either.
    EXPECT_FALSE(fs::exists(*settings.prefs)) << "the second copy did not touch the file";
    // Releasing the lock is the only change before the next run, so its success shows the lock
    // alone caused the refusal.
    first.lock.reset();
    EXPECT_EQ(game::runGame(settings), 0);
}

TEST(GameRunner, DeveloperRunsHaveDeveloperModeAndOthersDoNot) {
    // The false pass matters as much as the true one: it shows that the mode is off unless asked
    // for.
    for (const bool developer : {false, true}) {
        game::Settings settings;
        settings.headless = true;
        settings.developer = developer;
        settings.prefs = test_support::uniqueTempDir("game-runner-developer-test") / "prefs.db";
        auto world = game::makeWorld(settings);
        ASSERT_TRUE(world);
        EXPECT_EQ(shared::developerMode(*world), developer);
        // The world goes first, so nothing in it still uses the prefs file when the folder is
        // removed.
        world.reset();
        std::filesystem::remove_all(settings.prefs->parent_path());
    }
}

TEST(GameRunner, TheWorldHasWebRequestsAndOfflineReportsNoNetwork) {
    game::Settings settings;
    settings.headless = true;
    settings.offline = true;
    settings.prefs = test_support::uniqueTempDir("game-runner-offline-test") / "prefs.db";
    auto world = game::makeWorld(settings);
    ASSERT_TRUE(world);
    // Being offline does not take the web system away; requests are still made, and fail through
    // the usual path.
    ASSERT_NE(world->system<engine::WebSystem>(), nullptr);
    EXPECT_EQ(engine::networkReachability(*world), engine::NetworkReachability::NotReachable);
    const auto request = engine::WebRequest::get(*world, "http://127.0.0.1:9/games/getjson");
    // No frame has run since the request was made, so offline it must be finished at once, with an
    // error set, and not wait for a connection.
    EXPECT_TRUE(request->ready());
    EXPECT_FALSE(request->error().empty());
    world.reset();
    std::filesystem::remove_all(settings.prefs->parent_path());
}

}  // namespace
