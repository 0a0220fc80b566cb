/*
 * Replays timed scripts of clicks, keys, stick moves and a quit into a game world and checks the
 * outcome. The first tests stop at the parser and loader, comparing the parsed inputs or the exact
 * error text. The later ones load a small scene of buttons, a covering panel and a joystick, step
 * it frame by frame to a chosen script time, then look at the input state, the clicks received and
 * the log. Replayed joins the two halves: it parses the script, adds the replay system ahead of
 * the input system, and loads the scene last.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/VirtualJoystick.h"
#include "support/TestWorld.h"

namespace {

using Kind = game::ScriptedInput::Kind;

TEST(InputScript, OptionsTakeAFileAndAreListed) {
    const auto parsed = game::parseSettings({"--input", "play.txt", "--dump", "scene.json"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.settings.input, std::filesystem::path("play.txt"));
    EXPECT_EQ(parsed.settings.dump, std::filesystem::path("scene.json"));
    // An option that ends the argument list has no value to take, and the message names the option
    // itself.
    EXPECT_EQ(game::parseSettings({"--input"}).error, "--input needs a value");
    EXPECT_EQ(game::parseSettings({"--dump"}).error, "--dump needs a value");
    EXPECT_NE(game::usage().find("--input FILE"), std::string::npos);
    EXPECT_NE(game::usage().find("--dump FILE"), std::string::npos);
}

TEST(InputScript, ReadsEachKindOfLine) {
    std::string error;
    const auto script = game::parseInputScript("# a comment\n"
                                               "\n"
                                               "1.5 click Canvas/Shop/Buy Button\r\n"
                                               "2.0 key e down\n"
                                               "  2.0   key left shift up  \n"
                                               "3 stick -0.5 1.0\n"
                                               "4.0 quit\n",
                                               "play.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->inputs.size(), 5u);
    const auto& in = script->inputs;
    EXPECT_EQ(in[0].kind, Kind::Click);
    // The path runs to the end of its line: the space inside "Buy Button" stays, the trailing
    // carriage return goes.
    EXPECT_EQ(in[0].name, "Canvas/Shop/Buy Button");
    EXPECT_DOUBLE_EQ(in[0].time, 1.5);
    EXPECT_EQ(in[0].line, 3);
    EXPECT_EQ(in[1].kind, Kind::Key);
    EXPECT_EQ(in[1].name, "e");
    EXPECT_TRUE(in[1].down);
    // Key names may hold spaces, so only the last word is the up or down and all before it is the
    // name.
    EXPECT_EQ(in[2].name, "left shift");
    EXPECT_FALSE(in[2].down);
    EXPECT_EQ(in[3].kind, Kind::Stick);
    EXPECT_EQ(in[3].stick, glm::vec2(-0.5f, 1.0f));
    EXPECT_EQ(in[4].kind, Kind::Quit);
    EXPECT_EQ(in[4].line, 7);
}

TEST(InputScript, NamesTheFileAndLineOfABadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"soon click A", "play.txt:1: expected a time in seconds from 0 to 1000000 first, not 'soon'"},
        {"-1 quit", "play.txt:1: expected a time in seconds from 0 to 1000000 first, not '-1'"},
        {"1e308 quit", "play.txt:1: expected a time in seconds from 0 to 1000000 first, not '1e308'"},
        {"1.0 key nosuchkey down",
         "play.txt:1: unknown key 'nosuchkey' (keyboard names in lower case, such as e, space, left shift)"},
        {"1.0 key E down", "play.txt:1: unknown key 'E' (keyboard names in lower case, such as e, space, left shift)"},
        {"1.0 jump", "play.txt:1: unknown input 'jump' (expected click, key, stick or quit)"},
        {"1.0", "play.txt:1: unknown input '' (expected click, key, stick or quit)"},
        {"1.0 click", "play.txt:1: click needs an object path, such as Canvas/Shop/Buy"},
        {"1.0 key e", "play.txt:1: key needs a key name and down or up, such as: key e down"},
        {"1.0 key e pressed", "play.txt:1: key needs a key name and down or up, such as: key e down"},
        {"1.0 stick 0.5", "play.txt:1: stick needs two numbers from -1 to 1, such as: stick 0.0 1.0"},
        {"1.0 stick 0 2", "play.txt:1: stick needs two numbers from -1 to 1, such as: stick 0.0 1.0"},
        {"1.0 stick 0 1 0", "play.txt:1: stick needs two numbers from -1 to 1, such as: stick 0.0 1.0"},
        {"1.0 quit now", "play.txt:1: quit takes nothing after it"},
        {"# fine\n2.0 quit\n1.0 quit", "play.txt:3: time goes back (line 2 is at 2 s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game::parseInputScript(c.text, "play.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Only a regular file is read, never waited on or read without end.
TEST(InputScript, AScriptThatIsNoFileOrTooLargeIsRefusedSayingSo) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path fifo = dir / "pipe";
    // Opening a pipe for reading normally waits for a writer, and none comes here. A loader that
    // opened it before checking its type would hang this test, not fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path large = dir / "large.txt";
    // resize_file needs an existing file, so an empty one is made first. Growing it to one byte
    // past the limit gives the smallest size that must be refused.
    std::ofstream(large).close();
    std::filesystem::resize_file(large, game::kMaxScriptBytes + 1);
    const struct {
        std::filesystem::path file;
        std::string error;
    } cases[] = {
        {"/nonexistent/play.txt", "/nonexistent/play.txt: no such input script"},
        {dir, dir.string() + ": is a directory, not a file"},
        {fifo, fifo.string() + ": is a named pipe, not a file"},
        {"/dev/zero", "/dev/zero: is a character device, not a file"},
        {large, large.string() + ": is larger than " + std::to_string(game::kMaxScriptBytes) + " bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(game::loadInputScript(c.file, error)) << c.file;
        EXPECT_EQ(error, c.error);
    }
    std::filesystem::remove_all(dir);
}

// Records the argument of each button click in order, so a test can tell which button fired and
// how often.
struct Clicks : engine::Component {
    std::vector<std::string> names;
    void Clicked(std::string name) { names.push_back(std::move(name)); }
};

// Two buttons, the second under a panel, and a move stick.
const char* kScene = R"({"objects": [
  {"name": "Handler", "components": [{"type": "Clicks"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
       {"type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [200, 100]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Handler", "component": "Clicks", "method": "Clicked", "arg": "play"}]}]},
    {"name": "Shop", "components": [
       {"type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [200, 100]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Handler", "component": "Clicks", "method": "Clicked", "arg": "shop"}]}]},
    {"name": "Cover", "components": [
       {"type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [600, 400]}, {"type": "Image"}]},
    {"name": "Stick", "tag": "joy1", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 300]}, {"type": "Image"},
       {"type": "VirtualJoystick", "deadZone": 0}]}
  ]}
]})";

// One script playing in its own world. The constructor's order matters: Clicks is registered
// before the scene that names it is loaded, and the replay is in place before the first frame.
struct Replayed {
    test_support::TestWorld tw{engine::InlineScenes().scene("Hud", kScene)};
    Replayed(const char* text) {
        tw->types().add<Clicks>("Clicks").method("Clicked", &Clicks::Clicked);
        std::string error;
        auto script = game::parseInputScript(text, "play.txt", error);
        EXPECT_TRUE(script) << error;
        // As the runner does: before the input and event systems.
        replay = &tw->addSystem<game::InputReplay>(tw.world(), std::move(*script));
        input = &engine::ensureInput(tw.world());
        tw->loadScene("Hud");
    }
    // Runs frames up to (and including) the one at `seconds` of run time.
    void runTo(double seconds) {
        while (tw->time().unscaledTime < seconds - engine::Time::epsilon) tw.frame();
    }
    // Refers to the list inside the Handler's component, so the result holds only while that
    // object lives.
    const std::vector<std::string>& clicks() { return tw->find("Handler")->getComponent<Clicks>()->names; }

    // Both pointers are borrowed from the world in tw, set in the constructor and not freed here.
    game::InputReplay* replay = nullptr;
    engine::InputSystem* input = nullptr;
};

TEST(InputScript, PlaysEachLineInTheFrameOfItsTime) {
    Replayed r("0.5 key e down\n"
               "1.0 click Hud/Play\n"
               "1.0 stick 0.6 -0.8\n"
               "1.5 key e up\n"
               "2.5 quit\n");
    // Stops one frame short, when the key must still be up. Checking the frame before and then the
    // frame of the time itself shows that an input comes neither early nor late.
    r.runTo(0.5 - test_support::TestWorld::kFrame);
    EXPECT_FALSE(r.input->held(engine::InputDevice::Keyboard, "e"));
    r.runTo(0.5);
    // This works because the replay runs ahead of the input system; the other way round, the key
    // would show up a frame later.
    EXPECT_TRUE(r.input->pressed(engine::InputDevice::Keyboard, "e")) << "seen in the frame of its time";
    r.runTo(1.0 - test_support::TestWorld::kFrame);
    EXPECT_TRUE(r.clicks().empty());
    r.runTo(1.0);
    // The click and the stick line share the time 1.0, and both take effect in this one frame.
    EXPECT_EQ(r.clicks(), std::vector<std::string>{"play"});
    EXPECT_FLOAT_EQ(r.input->axis("left x"), 0.6f);
    EXPECT_FLOAT_EQ(r.input->axis("left y"), -0.8f);
    // The same line also moves the on-screen joystick. Its vector has length 1 (0.36 + 0.64), so a
    // round stick need not shorten it, and the scene's dead zone of 0 leaves small values alone.
    const glm::vec2 stick = r.tw->find("Hud/Stick")->getComponent<engine::VirtualJoystick>()->value();
    EXPECT_NEAR(stick.x, 0.6f, 1e-5f);
    EXPECT_NEAR(stick.y, -0.8f, 1e-5f);
    r.runTo(1.5);
    EXPECT_TRUE(r.input->released(engine::InputDevice::Keyboard, "e"));
    r.runTo(2.5 - test_support::TestWorld::kFrame);
    EXPECT_FALSE(r.tw->quitRequested());
    // With the quit line still to play, the replay is not finished, though all the lines before it
    // are done.
    EXPECT_FALSE(r.replay->finished());
    r.runTo(2.5);
    EXPECT_TRUE(r.tw->quitRequested());
    EXPECT_TRUE(r.replay->finished());
    EXPECT_EQ(r.tw.log().count(engine::LogLevel::Error) + r.tw.log().count(engine::LogLevel::Warning), 0);
}

TEST(InputScript, AClickGoesWhereAPlayersTapWould) {
    Replayed r("0.5 click Hud/Shop\n"
               "0.5 click Hud/Gone\n"
               "0.5 click Handler\n"
               "1.0 click Hud/Shop\n");
    // 0.6 lies between the two script times, so the first three lines have played and the fourth
    // has not.
    r.runTo(0.6);
    // Cover and Shop share the centre (400, 0), and Cover's 600 by 400 hides the whole 200 by 100
    // button. A click is aimed at a place on screen, so it meets the panel first.
    EXPECT_TRUE(r.clicks().empty()) << "the panel over the button takes the tap";
    EXPECT_TRUE(r.tw.log().contains("[play.txt:1] the click on 'Hud/Shop' lands on 'Hud/Cover'"));
    EXPECT_TRUE(r.tw.log().contains("[play.txt:2] no active object 'Hud/Gone' to click"));
    EXPECT_TRUE(r.tw.log().contains("[play.txt:3] 'Handler' is not on a canvas"));
    // With the panel inactive, the same click line reaches the button at 1.0.
    r.tw->find("Hud/Cover")->setActive(false);
    r.runTo(1.0);
    EXPECT_EQ(r.clicks(), std::vector<std::string>{"shop"});
}

}  // namespace
