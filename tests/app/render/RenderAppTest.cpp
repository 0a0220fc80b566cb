/*
 * Tests the command line's display options and then runs the whole game in-process to see what it
 * does with them. Without a usable display the run has to end with code 1 and a helpful message;
 * headless it has to write a picture of the requested size. Exit code and captured stderr are the
 * evidence. Environment changes are undone by a scope guard, and preferences go to a scratch
 * directory, so the runs leave the user's own settings alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/StbImage.h"
#include "support/RenderApi.h"

namespace {

std::filesystem::path scratchDir(const char* name) {
    // Per process: other checkouts on the machine run the same tests.
    const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. The directory is not created
    // again, so the code under test has to make the directories it writes to.
    std::filesystem::remove_all(dir);
    return dir;
}

// Unsets (or sets) an environment variable for the test's duration.
class Unset {
public:
    explicit Unset(const char* name, const char* value = nullptr) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may no longer hold once
        // the variable is changed.
        if (const char* v = std::getenv(name)) old_ = v;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Unset() {
        // A variable that was not set before is removed again, not set to an empty text; the
        // optional keeps the two cases apart.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps while the first guard still needs
    // it changed.
    Unset(const Unset&) = delete;
    Unset& operator=(const Unset&) = delete;

private:
    // Kept as a bare pointer, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DisplayOptions, ReadWindowSizeAndScreenshotAndRejectBadSizes) {
    auto parsed = game::parseSettings({"--windowed", "--size", "800x600", "--screenshot", "/tmp/shot.png"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings.windowed);
    EXPECT_EQ(parsed.settings.size, (game::WindowSize{800, 600}));
    EXPECT_EQ(parsed.settings.screenshot, std::filesystem::path("/tmp/shot.png"));
    const auto defaults = game::parseSettings({}).settings;
    EXPECT_FALSE(defaults.windowed);
    EXPECT_EQ(defaults.size, (game::WindowSize{1280, 720}));
    EXPECT_FALSE(defaults.screenshot);
    EXPECT_FALSE(defaults.gles);
    EXPECT_TRUE(game::parseSettings({"--gles"}).settings.gles);

    // A missing part, a zero, a negative, a third number and a width that is too large all give
    // the same message, with the text as typed.
    for (const char* bad : {"800", "800x", "x600", "0x600", "800x-1", "800x600x2", "20000x10"})
        EXPECT_EQ(game::parseSettings({"--size", bad}).error,
                  std::string("--size needs WIDTHxHEIGHT such as 1280x720, not '") + bad + "'");
    EXPECT_EQ(game::parseSettings({"--screenshot"}).error, "--screenshot needs a value");
}

TEST(DisplayOptions, WithoutADisplayTheGameSaysSoAndPointsToHeadlessOrXvfb) {
    const auto dir = scratchDir("render-app-no-display");
    // The guards have names so that they last to the end of the test; a temporary would restore
    // the variable before runGame() reads it.
    const Unset display("DISPLAY");
    const Unset wayland("WAYLAND_DISPLAY");
    game::Settings settings;
    settings.prefs = dir / "prefs.db";
    testing::internal::CaptureStderr();
    const int code = game::runGame(settings);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    // One newline means one line: the advice is not buried among other messages.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

TEST(DisplayOptions, ADisplayThatDoesNotAnswerFailsInsteadOfRunningUnseen) {
    const auto dir = scratchDir("render-app-dead-display");
    // Set but unanswered, unlike the test above: the variable alone must not pass for a display.
    const Unset display("DISPLAY", ":987");
    const Unset wayland("WAYLAND_DISPLAY");
    // SDL takes its video driver from this variable, and one that needs no display would let the
    // game start after all.
    const Unset driver("SDL_VIDEODRIVER");
    game::Settings settings;
    settings.windowed = true;
    settings.seconds = 1.0;
    settings.prefs = dir / "prefs.db";
    testing::internal::CaptureStderr();
    const int code = game::runGame(settings);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("no display server answers (DISPLAY=':987')"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(err.find("Game: ran"), std::string::npos) << "it must not run without a window\n" << err;
    std::filesystem::remove_all(dir);
}

TEST(DisplayOptions, HeadlessScreenshotWritesAPngOfTheRequestedSize) {
    {
        // Tries whether a context can be made here and skips if not. The block ends the trial
        // before runGame() makes a context of its own.
        engine::Log log;
        log.capture();
        if (!engine::HeadlessContext::create({8, 8}, log, test_support::renderApi()))
            GTEST_SKIP() << log.captured().at(0).text;
    }
    const auto dir = scratchDir("render-app-screenshot");
    game::Settings settings;
    settings.headless = true;
    settings.gles = test_support::renderApi() == engine::HeadlessContext::Api::GLES30;
    settings.size = {200, 100};
    // Neither dir nor shots exists yet, so writing the picture includes creating its directories.
    settings.screenshot = dir / "shots" / "last.png";
    settings.prefs = dir / "prefs.db";
    testing::internal::CaptureStderr();
    EXPECT_EQ(game::runGame(settings), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    const engine::DecodedImage png = engine::loadImageFile(*settings.screenshot);
    EXPECT_EQ(png.error, "") << err;
    EXPECT_EQ(png.size, glm::ivec2(200, 100));
    // Compared both ways: the text must appear when ES was asked for and must be absent when it
    // was not.
    EXPECT_EQ(err.find("OpenGL ES") != std::string::npos, settings.gles) << "the context asked for: " << err;
    std::filesystem::remove_all(dir);
}

}  // namespace
