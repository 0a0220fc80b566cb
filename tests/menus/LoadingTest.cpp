/*
 * Checks the timed screens: the loading scene with its large banner, the start-up scene with its
 * cover and instructions, and the panels that reveal their parts one by one. Scenes are written as
 * inline JSON, with empty scenes as the places to go. Most tests advance to just before a
 * deadline, check that nothing has happened yet, and then run two frames to cross it. Since a
 * scene change takes effect in the frame after it is asked for, checks on the new scene come after
 * a further frame.
 */
#include <gmock/gmock.h>

#include "menus/MenusFixture.h"
#include "shared/SavedProgress.h"

using menus_test::MenuWorld;
using menus_test::withAds;
using menus_test::withEmpty;
using ::testing::ElementsAre;

namespace {

const std::string kLoading = withAds(R"(,
    {"name": "Loader", "components": [{"type": "Next_Scene", "Next_Scene_Name": "Target"}]})");

TEST(LoadingScene, ShowsTheLargeBannerForEightSecondsThenLoadsItsTarget) {
    MenuWorld w(withEmpty(engine::InlineScenes().scene("Loading", kLoading), {"Target"}));
    w.tw.load("Loading");
    w.tw.frame();
    EXPECT_THAT(w.requests(), ElementsAre("RequestBigBannerAd"));
    // Stops just short of the 8 s, so an early change would be noticed. The two frames further
    // down cross the mark and let the load take effect.
    w.tw.advance(8.0 - 2 * test_support::TestWorld::kFrame);
    EXPECT_EQ(w.scene(), "Loading") << "nothing shortens the wait";
    w.tw.frames(2);
    EXPECT_THAT(w.requests(), ElementsAre("RequestBigBannerAd", "HideBigBanner"));
    EXPECT_EQ(w.scene(), "Target");
}

TEST(LoadingScene, WaitsInGameTimeSoAPausedClockHoldsIt) {
    MenuWorld w(withEmpty(engine::InlineScenes().scene("Loading", kLoading), {"Target"}));
    w.tw.load("Loading");
    // At this scale 20 s of real time come to 0.0002 s of game time, nowhere near the 8 s wait.
    w.tw->setTimeScale(0.00001);
    w.tw.advance(20.0);
    EXPECT_EQ(w.scene(), "Loading");
}

// Two independent components share the Loader object: one decides between the instructions and the
// main menu, the other handles the cover.
const std::string kStartup = withAds(R"(,
    {"name": "Loader", "components": [{"type": "loading_handler", "instruction": "Canvas/Instructions"},
                                      {"type": "loadingHandle", "BG_loading": "Canvas/Cover"}]},
    {"name": "Canvas", "children": [
        {"name": "Cover", "active": false},
        {"name": "Instructions", "active": false, "children": [
            {"name": "Ok", "components": [{"type": "Button", "onClick": [
                {"target": "Loader", "component": "loading_handler", "method": "ok"}]}]}]}]}
)");

struct StartupCase {
    int show;             // "show" before launch; -1: absent
    bool panelExpected;
};

class Startup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(Startup, GoesToTheMainMenuThroughTheInstructionsUntilConfirmedOnce) {
    MenuWorld w(withEmpty(engine::InlineScenes().scene("Startup", kStartup), {"MainScene"}));
    // With -1 the key is not written at all, which tests the first launch apart from a stored 0.
    if (GetParam().show >= 0) w.tw.prefs().write("show", GetParam().show);
    w.tw.load("Startup");
    w.tw.advance(1.25 - 2 * test_support::TestWorld::kFrame);
    EXPECT_FALSE(w.shown("Canvas/Instructions"));
    EXPECT_EQ(w.scene(), "Startup");
    w.tw.frames(2);
    if (!GetParam().panelExpected) {
        // Any of the tested values above 0 skips the panel: 7 behaves like 1.
        w.tw.frame();  // the load takes effect in the next frame
        EXPECT_EQ(w.scene(), "MainScene");
        return;
    }
    EXPECT_TRUE(w.shown("Canvas/Instructions"));
    w.tw.advance(30.0);
    EXPECT_EQ(w.scene(), "Startup") << "the panel waits for its button";
    // Waiting alone must not count as confirmation; the flag is written when the button is
    // pressed.
    EXPECT_EQ(w.tw.prefs().read("show", 0), 0);
    ASSERT_TRUE(w.tw.click("Canvas/Instructions/Ok"));
    w.tw.frame();
    EXPECT_EQ(w.tw.prefs().read("show", 0), 1);
    EXPECT_EQ(w.scene(), "MainScene");
}

INSTANTIATE_TEST_SUITE_P(Show, Startup,
                         ::testing::Values(StartupCase{-1, true}, StartupCase{0, true}, StartupCase{1, false},
                                           StartupCase{7, false}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so -1 needs a word of its own.
                             return info.param.show < 0 ? std::string("absent") : "show" + std::to_string(info.param.show);
                         });

TEST(StartupCover, IsShownAtOnceAndHiddenAfterThreeSeconds) {
    MenuWorld w(withEmpty(engine::InlineScenes().scene("Startup", kStartup), {"MainScene"}));
    // No "show" value is stored, so the scene stops at the instructions instead of moving on after
    // 1.25 s, and it is still open when the cover's three seconds end.
    w.tw.load("Startup");
    EXPECT_TRUE(w.shown("Canvas/Cover"));
    w.tw.advance(3.0 - 2 * test_support::TestWorld::kFrame);
    EXPECT_TRUE(w.shown("Canvas/Cover"));
    w.tw.frames(2);
    EXPECT_FALSE(w.shown("Canvas/Cover"));
}

TEST(LoadingScript, LoadsTheMainMenuAtOnce) {
    MenuWorld w(withEmpty(engine::InlineScenes().scene("Start", withAds(R"(, {"name": "L", "components": [{"type": "loadingScript"}]})")),
                          {"MainScene"}));
    w.tw.load("Start");
    w.tw.frame();
    EXPECT_EQ(w.scene(), "MainScene");
}

// Each reveal: the object paths in order and the game time each appears.
struct RevealCase {
    const char* component;
    // Each name serves both as the component's field and as the child object it points to. The
    // times run parallel to this list and count from the moment the panel is shown.
    std::vector<const char*> fields;
    std::vector<double> times;
};

class Reveal : public ::testing::TestWithParam<RevealCase> {};

std::string revealScene(const RevealCase& c) {
    std::string fields, children;
    // For "score" the component gets a field "score" with the path "Holder/Panel/score", and the
    // panel gets a hidden child of that name.
    for (const char* f : c.fields) {
        fields += std::string(", \"") + f + "\": \"Holder/Panel/" + f + "\"";
        children += std::string(children.empty() ? "" : ", ") + "{\"name\": \"" + f + "\", \"active\": false}";
    }
    return std::string(R"({"objects": [{"name": "Holder", "children": [{"name": "Panel", "active": false, "components": [{"type": ")") +
           c.component + "\"" + fields + "}], \"children\": [" + children + "]}]}]}";
}

TEST_P(Reveal, ShowsItsPartsOneAfterAnotherTheFirstTimeThePanelShows) {
    const RevealCase& c = GetParam();
    MenuWorld w(engine::InlineScenes().scene("S", revealScene(c)));
    w.tw.load("S");
    w.tw.advance(1.0);
    // The panel is hidden at this point, so it is reached as a child of the active Holder rather
    // than by its own path.
    engine::GameObject* panel = &w.tw->find("Holder")->child(0);
    EXPECT_FALSE(panel->child(0).activeSelf()) << "nothing runs while the panel is hidden";
    panel->setActive(true);
    // Taken when the panel is switched on, not when the scene loads, as the second spent hidden
    // must not count.
    const double t0 = w.tw->time().time;
    w.tw.frame();
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
        const std::string path = std::string("Holder/Panel/") + c.fields[i];
        while (!w.shown(path) && w.tw->time().time - t0 < 20.0) w.tw.frame();
        EXPECT_NEAR(w.tw->time().time - t0, c.times[i], 1.5 / 60) << path;
        for (std::size_t j = i + 1; j < c.fields.size(); ++j)
            EXPECT_FALSE(w.shown(std::string("Holder/Panel/") + c.fields[j])) << "in order";
    }
}

TEST_P(Reveal, CutShortByHidingThePanelDoesNotResumeOrReplay) {
    const RevealCase& c = GetParam();
    MenuWorld w(engine::InlineScenes().scene("S", revealScene(c)));
    w.tw.load("S");
    engine::GameObject* panel = &w.tw->find("Holder")->child(0);
    panel->setActive(true);
    w.tw.frame();
    // Falls between the second and third parts: 4.8 s for canvas_setting, whose third part is due
    // at 6.4 s, and 2.1 s for exit_setting, whose third is due at 3.5 s.
    const double firstDone = c.times[1] + 0.1;
    w.tw.advance(firstDone);
    panel->setActive(false);
    w.tw.frame();
    panel->setActive(true);
    // Longer than either full sequence, so a resumed or restarted reveal would have reached its
    // last part by now.
    w.tw.advance(30.0);
    EXPECT_TRUE(w.shown(std::string("Holder/Panel/") + c.fields[1])) << "what was revealed stays";
    EXPECT_FALSE(w.shown(std::string("Holder/Panel/") + c.fields.back())) << "the rest never comes";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, Reveal,
    ::testing::Values(RevealCase{"canvas_setting", {"result", "score", "btn1", "btn2", "btn3"}, {1.5, 4.7, 6.4, 8.1, 9.8}},
                      RevealCase{"exit_setting", {"BG", "rate_us", "rate_us_text", "btn_s"}, {0.0, 2.0, 3.5, 5.5}}),
    [](const auto& info) { return std::string(info.param.component); });

}  // namespace
