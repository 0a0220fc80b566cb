/*
 * Checks text that is typed out one character at a time, first in the briefing of a loading scene
 * and then in a story that interrupts a mission. The briefing picks its text by the stored level
 * number. The story watches the static defeat count, stops the countdown and the controls, and
 * opens its panel after a delay; story_continue() then closes the panel and the next frame resumes
 * play. As those counters and flags are static, the mission tests set them before each load.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/vGameController.h"
#include "menus/MenusFixture.h"
#include "menus/Typewriter.h"
#include "mission/story_can_enem_contr.h"

using menus_test::MenuWorld;

namespace {

using level::vGameController;
using mission::story_can_enem_contr;

// The pause is the time in seconds between two characters. The label starts with "> ", so tests
// can see that typing appends to the text already there.
std::string briefingScene(float pause) {
    return R"({"objects": [
        {"name": "Tick", "components": [{"type": "AudioSource", "clip": "tick"}]},
        {"name": "Briefing", "components": [{"type": "MissonStatements", "letterPause": )" + std::to_string(pause) +
           R"(, "tik": "Tick",
            "missionStatements": ["Defeat the four raiders of the harbour now.", "Second."]}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "> "}]}]}]})";
}

TEST(Briefing, TypesTheCurrentMissionsTextWithATickPerCharacter) {
    MenuWorld w(engine::InlineScenes().scene("Loading", briefingScene(0.1f)));
    w.tw.prefs().write("CurrentLevel", 1);
    const std::string text = "Defeat the four raiders of the harbour now.";
    ASSERT_EQ(text.size(), 43u);
    w.tw.load("Loading");
    auto* label = w.tw->find("Briefing/Label")->getComponent<engine::Text>();
    auto* tick = w.tw->find("Tick")->getComponent<engine::AudioSource>();
    EXPECT_EQ(label->text, "> D") << "the first character at once, after what the label held";
    // Two seconds at 0.1 s each add 20 characters to the first one, which makes 21. The whole text
    // needs 42 pauses, or 4.2 s, so it is complete after the next 3 s.
    w.tw.advance(2.0);
    EXPECT_EQ(label->text, "> " + text.substr(0, 21));
    w.tw.advance(3.0);
    EXPECT_EQ(label->text, "> " + text);
    EXPECT_EQ(tick->playCount(), 43);
}

TEST(Briefing, WithoutACurrentMissionTypesTheFirstAndBeyondTheListNothing) {
    // A stored value of -1 means that the key is left unwritten. 9 lies past the two statements of
    // the scene.
    for (const auto& [stored, expected] : {std::pair{-1, std::string("Defeat")}, std::pair{9, std::string()}}) {
        MenuWorld w(engine::InlineScenes().scene("Loading", briefingScene(0.01f)));
        if (stored >= 0) w.tw.prefs().write("CurrentLevel", stored);
        w.tw.load("Loading");
        w.tw.advance(1.0);
        // Skips the two characters of "> " and compares the next six. If nothing was typed, the
        // start position equals the length, for which substr returns an empty string instead of
        // throwing.
        EXPECT_EQ(w.tw->find("Briefing/Label")->getComponent<engine::Text>()->text.substr(2, 6), expected) << stored;
    }
}

// The characters take one, two, three and one bytes in UTF-8. Typing byte by byte would show
// broken text between the parts of a longer character.
TEST(Typewriter, KeepsMultiByteCharactersWhole) {
    EXPECT_EQ(menus::splitCharacters("a\xC3\xA9\xE2\x82\xAC!"),
              (std::vector<std::string>{"a", "\xC3\xA9", "\xE2\x82\xAC", "!"}));
}

// A mission's story: the third defeat stops the countdown and the controls.
const char* kMission = R"({"objects": [
    {"name": "Tick", "components": [{"type": "AudioSource", "clip": "tick"}]},
    {"name": "Joy1", "tag": "joy1", "components": [{"type": "Image"}]},
    {"name": "Joy2", "tag": "joy2", "components": [{"type": "Image"}]},
    {"name": "Controls"},
    {"name": "Arrivals", "active": false},
    {"name": "Continue", "components": [{"type": "story_can_enem_contr", "story_canvas": "Panel"}]},
    {"name": "Story", "components": [{"type": "Story", "story_canvas": "Panel", "mobile_control": "Controls",
        "story_statement_text": "Panel/Text", "tik": "Tick", "missionStatements": "Twenty characters...",
        "story_start_on_enemies": 3, "new_enemies_on": "Arrivals"}]},
    {"name": "Panel", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}
]})";

struct StoryInMission : ::testing::Test {
    MenuWorld w{engine::InlineScenes().scene("Mission", kMission)};
    StoryInMission() {
        vGameController::kill = 0;
        vGameController::time_run = true;
        // Both flags start at the values that would release the waiting group at once, so the
        // tests notice if loading the mission does not clear them.
        story_can_enem_contr::active_enemies = true;  // left over from an earlier mission
        story_can_enem_contr::continuehogya = true;
        w.tw.load("Mission");
        // One frame with no defeats, so the story is already running when a test raises the count.
        w.tw.frame();
    }
    bool joysticksOn() { return w.tw->find("Joy1")->getComponent<engine::Image>()->enabled(); }
    int ticks() { return w.tw->find("Tick")->getComponent<engine::AudioSource>()->playCount(); }
};

TEST_F(StoryInMission, StartsAtItsDefeatCountAndOpensThePanelTwoSecondsLater) {
    EXPECT_FALSE(w.shown("Arrivals")) << "the flags of an earlier mission were reset";
    vGameController::kill = 2;
    w.tw.frame();
    EXPECT_TRUE(vGameController::time_run);
    vGameController::kill = 3;
    w.tw.frame();
    EXPECT_FALSE(vGameController::time_run);
    EXPECT_FALSE(w.shown("Controls"));
    EXPECT_FALSE(joysticksOn());
    EXPECT_FALSE(w.shown("Panel"));
    // The delay counts from the frame that saw the third defeat. This stops two frames short of 2
    // s, and the two frames that follow complete it.
    w.tw.advance(2.0 - 2 * test_support::TestWorld::kFrame);
    EXPECT_FALSE(w.shown("Panel"));
    w.tw.frames(2);
    EXPECT_TRUE(w.shown("Panel"));
    vGameController::kill = 4;
    w.tw.advance(1.0);
    EXPECT_FALSE(vGameController::time_run) << "a fourth defeat changes nothing";
}

TEST_F(StoryInMission, ContinuingMidTextSilencesTheTicksAndReleasesTheGroupNextFrame) {
    vGameController::kill = 3;
    w.tw.frame();
    // Two seconds of delay and half a second of typing, so the text is under way but must not be
    // finished when the player continues.
    w.tw.advance(2.5);
    const int heard = ticks();
    EXPECT_GT(heard, 0);
    w.tw->find("Continue")->getComponent<story_can_enem_contr>()->story_continue();
    EXPECT_FALSE(w.shown("Panel"));
    // story_continue() hides the panel itself; the arrivals, countdown and controls are checked
    // only after the story has had a frame to react.
    w.tw.frame();
    EXPECT_TRUE(w.shown("Arrivals"));
    EXPECT_TRUE(vGameController::time_run);
    EXPECT_TRUE(w.shown("Controls"));
    EXPECT_TRUE(joysticksOn());
    w.tw.advance(3.0);
    EXPECT_EQ(ticks(), heard) << "no more ticks";
    // Reached through the component's own reference, so the check does not depend on finding a
    // hidden object by its path.
    auto& panel = *w.tw->find("Continue")->getComponent<story_can_enem_contr>()->story_canvas;
    EXPECT_EQ(panel.child(0).getComponent<engine::Text>()->text, "Twenty characters...")
        << "the rest is still typed, on the hidden panel";
}

// The count goes from 2 to 4 and is never seen as 3, so a trigger that tested for equality would
// miss it.
TEST_F(StoryInMission, ACountThatJumpsPastTheTriggerStartsTheStoryOnce) {
    vGameController::kill = 2;
    w.tw.frame();
    vGameController::kill = 4;  // two defeats in one step
    w.tw.frame();
    EXPECT_FALSE(vGameController::time_run);
    w.tw.advance(2.5);
    EXPECT_TRUE(w.shown("Panel"));
    w.tw->find("Continue")->getComponent<story_can_enem_contr>()->story_continue();
    w.tw.frame();
    EXPECT_TRUE(w.shown("Arrivals"));
    EXPECT_TRUE(vGameController::time_run);
    vGameController::kill = 6;
    // Longer than the 2 s delay, so a second start would have shown the panel by now.
    w.tw.advance(3.0);
    EXPECT_TRUE(vGameController::time_run) << "later defeats do not start it again";
    EXPECT_FALSE(w.shown("Panel"));
}

}  // namespace
