/*
 * Runs the game's own scenes in a World and works them by button clicks, keys and pad buttons,
 * checking which scene opens, what is shown and selected, what is saved and which ads are
 * requested. Every test gets a new Flow, and with it a new world with empty saved values. Time
 * passes only through frame() and the helpers built on it, in steps of 1/60 s. Clicks, keys and
 * scene loads take effect as frames run, which is why the helpers run some before a check.
 */
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "ads/AdRequestJournal.h"
#include "ads/BannerAd.h"
#include "engine/core/World.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "level/vGameController.h"
#include "menus/Handling.h"
#include "shared/DeveloperMode.h"
#include "menus/MissonStatements.h"
#include "menus/Next_Scene.h"

namespace {

// The shipped scenes, from launch to a mission and back to the main menu,
// through the buttons a player presses.
class Flow : public ::testing::Test {
protected:
    Flow() {
        engine::WorldSetup setup;
        setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
        // Saved values live in memory, so each test begins with none and leaves nothing behind for
        // the next.
        setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
        world_ = std::make_unique<engine::World>(std::move(setup));
        world_->log().capture();
        engine::registerRenderTypes(world_->types());
        game::registerGameTypes(world_->types());
        // These three are static and outlive a world, so a test would otherwise start with
        // whatever the last one left in them.
        ads::BannerAd::showBanner = true;
        menus::Handling::need_bar = true;
        level::vGameController::kill = 0;
    }

    void frame() { world_->frame(1.0 / 60.0); }
    // Counts unscaled time, so a paused game with a time scale of 0 still reaches the end. The
    // epsilon keeps rounding in the sum of 1/60 s steps from adding a frame too many.
    void advance(double seconds) {
        const double end = world_->time().unscaledTime + seconds;
        while (world_->time().unscaledTime < end - engine::Time::epsilon) frame();
    }
    // Presses a shown button and runs frames until the scene is `next`.
    void press(const std::string& path) {
        // A failed ASSERT here leaves only this helper; the calling test carries on with its next
        // line.
        engine::GameObject* object = world_->find(path);
        ASSERT_NE(object, nullptr) << path << " is not shown in " << world_->activeSceneName();
        auto* button = object->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        // The click goes through the UI event queue, and one frame is run for it; callers then
        // check for a new scene with expectScene() or throughLoading(). The Ref is tested when the
        // event comes up, in case the button is gone by then.
        world_->queueUiEvent([ref = engine::Ref<engine::Button>(button)] {
            if (ref) ref->click();
        });
        frame();
    }
    // Presses and lets go of a key or pad button over two frames.
    void tap(const char* name, engine::InputDevice device = engine::InputDevice::Keyboard) {
        // The release gets a frame of its own, so that two taps of the same key count as two
        // presses.
        engine::InputSystem& input = engine::ensureInput(*world_);
        input.setButton(device, name, true);
        frame();
        input.setButton(device, name, false);
        frame();
    }
    bool shown(const std::string& path) {
        engine::GameObject* o = world_->find(path);
        return o && o->activeInHierarchy();
    }
    void expectScene(const std::string& name) {
        // A load asked for just before takes effect in this frame, so the name is read after it.
        frame();
        ASSERT_EQ(world_->activeSceneName(), name) << errors();
    }
    // A loading scene: 8 s with the large banner, then `next`.
    void throughLoading(const std::string& loading, const std::string& next) {
        expectScene(loading);
        const auto& journal = ads::AdRequestJournal::of(*world_);
        ASSERT_FALSE(journal.entries().empty());
        // The large banner must be the latest request once the loading scene is open, and hiding
        // it the latest once the scene has ended.
        EXPECT_EQ(journal.entries().back().request, "RequestBigBannerAd");
        advance(8.1);
        EXPECT_EQ(journal.entries().back().request, "HideBigBanner");
        ASSERT_EQ(world_->activeSceneName(), next) << errors();
    }
    std::string errors() {
        std::string out;
        for (const auto& line : world_->log().captured()) out += line.text + "\n";
        return out;
    }
    void expectOnePersistentSet() {
        // Needs kept_ filled in the first scene. The count catches a second copy brought along by
        // a later scene, and the pointer comparison catches the original being replaced by such a
        // copy.
        for (const char* name : {"AdsManager", "BigBannerAd", "Interstitial"}) {
            ASSERT_EQ(world_->findAllWithTag(name).size(), 1u) << name << " in " << world_->activeSceneName();
            EXPECT_EQ(world_->find(name), kept_[name].get()) << name << " is the one from start-up";
        }
        ASSERT_EQ(world_->findAllWithTag("sound").size(), 1u);
        EXPECT_EQ(world_->findWithTag("sound"), kept_["sound"].get());
    }

    std::unique_ptr<engine::World> world_;
    // Declared after world_, so it is destroyed first and no reference outlives the world.
    std::map<std::string, engine::Ref<engine::GameObject>> kept_;
};

TEST_F(Flow, FromLaunchToAMissionAndBackHome) {
    world_->loadScene(0);
    expectScene("Startup");
    for (const char* name : {"AdsManager", "BigBannerAd", "Interstitial"}) kept_[name] = world_->find(name);
    kept_["sound"] = world_->findWithTag("sound");
    advance(1.3);
    press("Canvas/Instructions/Panel/Ok");
    expectScene("MainScene");
    EXPECT_EQ(world_->prefs().read("show", 0), 1);
    expectOnePersistentSet();
    EXPECT_NE(world_->find("Canvas/LoadingBarBack"), nullptr) << "the first visit's bar";
    advance(3.0);
    EXPECT_EQ(world_->find("Canvas/LoadingBarBack"), nullptr) << "gone once full";

    press("Canvas/Buttons/Play");
    throughLoading("Loading_Characters", "CharacterShop");
    expectOnePersistentSet();
    EXPECT_EQ(world_->prefs().read("itemBasalt", 0), 1) << "the first hero is owned";

    press("Canvas/Info/Play");
    throughLoading("Loading_Levels", "LevelManager");
    EXPECT_EQ(world_->find("Canvas/Missions/Content/Mission2/Lock") != nullptr, true) << "mission 2 is locked";
    press("Canvas/Missions/Content/Mission1");
    expectScene("Loading");
    advance(2.0);
    // After 2 s only the beginning can be relied on, so rfind at position 0 tests that the text
    // starts with the heading. Together with the 6.1 s below this gets past the 8 s of loading.
    const std::string typed = world_->find("Canvas/Briefing/Text")->getComponent<engine::Text>()->text;
    EXPECT_EQ(typed.rfind("MISSION 1.", 0), 0u) << "the briefing types: " << typed;
    advance(6.1);
    ASSERT_EQ(world_->activeSceneName(), "Mission") << errors();
    frame();
    expectOnePersistentSet();

    press("MenuCanvas/Instructions/Panel/Continue");
    press("Canvas/PauseButton");
    press("MenuCanvas/PauseMenu/Panel/Home");
    throughLoading("Loading_mm", "MainScene");
    frame();
    expectOnePersistentSet();
    EXPECT_EQ(world_->find("Canvas/LoadingBarBack"), nullptr) << "no loading bar on a second visit";
    EXPECT_EQ(world_->timeScale(), 1.0);
}

// The mission list shows three of its four rows: the arrow keys move the
// gold frame, and the list follows it down to the last row and back up.
TEST_F(Flow, TheMissionListScrollsToTheFramedMission) {
    world_->loadScene("LevelManager");
    expectScene("LevelManager");
    auto* list = world_->find("Canvas/Missions")->getComponent<engine::ScrollRect>();
    ASSERT_NE(list, nullptr);
    struct Step {
        std::vector<const char*> keys;
        const char* framed;
    };
    // Each step goes on from where the previous one ended. A row holds five missions, so three
    // downs lead from 1 to 16, four rights to 20 and three ups to 5.
    const Step steps[] = {
        {{"down"}, "Mission1"},  // the first press frames the first mission
        {{"down", "down", "down"}, "Mission16"},
        {{"right", "right", "right", "right"}, "Mission20"},
        {{"up", "up", "up"}, "Mission5"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.framed);
        for (const char* key : step.keys) tap(key);
        advance(1.0);
        const engine::GameObject* framed = engine::ensureEventSystem(*world_).selected();
        ASSERT_NE(framed, nullptr);
        EXPECT_EQ(framed->name(), step.framed);
        const engine::Rect view = list->viewRect();
        const engine::Rect entry = framed->getComponent<engine::RectTransform>()->rect();
        EXPECT_GE(entry.min.y, view.min.y - 0.5f) << "below the view";
        EXPECT_LE(entry.max.y, view.max.y + 0.5f) << "above the view";
    }
}

// With the keyboard alone: the settings panel opens on its first button,
// keeps the frame inside, and closes back onto the button that opened it.
TEST_F(Flow, TheKeyboardOpensUsesAndClosesTheMissionSelectionsSettings) {
    world_->loadScene("LevelManager");
    expectScene("LevelManager");
    auto selected = [&] {
        const engine::GameObject* s = engine::ensureEventSystem(*world_).selected();
        return s ? s->name() : std::string("none");
    };
    // The first down frames Mission1 and three more reach Mission16 in the last row; the fifth
    // leaves the list, and right lands on the settings button.
    for (const char* key : {"down", "down", "down", "down", "down", "right"}) tap(key);
    ASSERT_EQ(selected(), "SettingsButton");
    tap("return");
    ASSERT_TRUE(shown("Canvas/Settings"));
    EXPECT_EQ(selected(), "Reset");
    tap("down");
    EXPECT_EQ(selected(), "Close");
    tap("down");
    EXPECT_EQ(selected(), "Close") << "the missions behind the panel are out of reach";
    tap("escape");
    EXPECT_FALSE(shown("Canvas/Settings"));
    EXPECT_EQ(selected(), "SettingsButton");
}

// Esc and the pad's B take the way out of whatever dialog is open.
TEST_F(Flow, EscAndThePadsBCloseTheOpenDialog) {
    struct Case {
        const char* scene;
        std::vector<const char*> opening;  // buttons pressed, with a pause after each
        double wait;
        std::vector<const char*> dialogs;  // open one after another by each press of the key
        engine::InputDevice device;
        const char* key;
    };
    // The shop case needs no coins set up: with empty saved values the second giant cannot be paid
    // for, so Buy opens the panel.
    const Case cases[] = {
        {"MainScene", {"Canvas/Buttons/Settings"}, 0.1, {"Canvas/Slider_pannel"}, engine::InputDevice::Keyboard,
         "escape"},
        // The rating dialog's buttons come after 5.5 s; its way out is the exit dialog.
        {"MainScene", {"Canvas/Buttons/Exit"}, 6.0, {"Canvas/RateDialog", "Canvas/ExitDialog"},
         engine::InputDevice::Gamepad, "b"},
        {"LevelManager", {"Canvas/SettingsButton"}, 0.1, {"Canvas/Settings"}, engine::InputDevice::Gamepad, "b"},
        {"CharacterShop", {"Canvas/Right", "Canvas/Info/Buy"}, 0.1, {"Canvas/NotEnoughCoins"},
         engine::InputDevice::Keyboard, "escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.dialogs.front());
        world_->loadScene(c.scene);
        expectScene(c.scene);
        for (const char* path : c.opening) {
            press(path);
            advance(c.wait);
        }
        // With two dialogs, closing the first must have opened the second by the time tap()
        // returns, or the next shown() check fails.
        for (const char* dialog : c.dialogs) {
            ASSERT_TRUE(shown(dialog)) << dialog;
            tap(c.key, c.device);
            EXPECT_FALSE(shown(dialog)) << dialog;
        }
        EXPECT_EQ(world_->activeSceneName(), c.scene);
    }
}

// The shop with the keyboard: the arrows browse and name each giant, Enter
// buys the one on show and then plays it.
TEST_F(Flow, TheShopNamesEachGiantAndAnswersTheArrowsAndEnter) {
    // Exactly the price of the second giant: the purchase below brings it to 0.
    world_->prefs().write("Score", 1500);
    world_->loadScene("CharacterShop");
    expectScene("CharacterShop");
    auto name = [&] { return world_->find("Canvas/HeroName")->getComponent<engine::Text>()->text; };
    EXPECT_EQ(name(), "BASALT");
    tap("right");
    EXPECT_EQ(name(), "ZEPHYRA");
    tap("dpad right", engine::InputDevice::Gamepad);
    EXPECT_EQ(name(), "VERDANT");
    tap("left");
    EXPECT_EQ(name(), "ZEPHYRA");
    tap("return");
    EXPECT_EQ(world_->prefs().read("itemZephyra", 0), 1) << "bought";
    // The default of -1 makes sure that the 0 was really stored and is not just a missing value.
    EXPECT_EQ(world_->prefs().read("Score", -1), 0);
    EXPECT_TRUE(shown("Canvas/Info/Play"));
    EXPECT_EQ(world_->activeSceneName(), "CharacterShop") << "one press buys, it does not also play";
    tap("return");
    // Giants count from 0, so ZEPHYRA, next after BASALT, is 1.
    EXPECT_EQ(world_->prefs().read("CurrentItemInPlay", -1), 1);
    expectScene("Loading_Levels");
}

// Too few coins: Enter opens the coins panel, and there Enter asks for the
// rewarded video (and closes the panel) without buying.
TEST_F(Flow, EnterInTheShopsCoinsPanelAsksForTheVideo) {
    world_->loadScene("CharacterShop");
    expectScene("CharacterShop");
    tap("right");
    tap("return");
    ASSERT_TRUE(shown("Canvas/NotEnoughCoins"));
    const auto& journal = ads::AdRequestJournal::of(*world_);
    const std::size_t before = journal.entries().size();
    tap("return");
    EXPECT_FALSE(shown("Canvas/NotEnoughCoins"));
    ASSERT_EQ(journal.entries().size(), before + 1);
    EXPECT_EQ(journal.entries().back().request, "ShowRewardedVideo");
    EXPECT_EQ(world_->prefs().read("itemZephyra", 0), 0);
}

// The test tools (the ad test screen's button, erasing all progress,
// opening the next mission) are for developer runs only.
TEST_F(Flow, TestToolsShowOnlyInDeveloperRuns) {
    // The player run comes first because the DeveloperMode system stays in the world once it is
    // added.
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer" : "player");
        if (developer) world_->addSystem<shared::DeveloperMode>();
        world_->loadScene("MainScene");
        expectScene("MainScene");
        press("Canvas/Buttons/Settings");
        // Close here, and Reset further down, must show in both runs. That proves the panel is
        // open, so a tool that is not shown is missing for its own reason.
        EXPECT_TRUE(shown("Canvas/Slider_pannel/Panel/Close"));
        EXPECT_EQ(shown("Canvas/Slider_pannel/Panel/AdTest"), developer);
        world_->loadScene("LevelManager");
        expectScene("LevelManager");
        press("Canvas/SettingsButton");
        EXPECT_TRUE(shown("Canvas/Settings/Panel/Reset"));
        EXPECT_EQ(shown("Canvas/Settings/Panel/Developer/EraseAll"), developer);
        EXPECT_EQ(shown("Canvas/Settings/Panel/Developer/OpenNext"), developer);
    }
}

// A player reads the whole briefing, goal last, for at least a second
// before the mission opens.
TEST_F(Flow, EveryBriefingIsTypedInFullASecondBeforeItsLoadingEnds) {
    for (int mission = 1; mission <= level::vGameController::kMissionCount; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        world_->prefs().write("CurrentLevel", mission);
        world_->loadScene("Loading");
        frame();
        const double started = world_->time().unscaledTime;
        // The frame above already counted 1/60 s, so this stops one second before the wait is
        // over, with the loading scene still open.
        advance(menus::Next_Scene::kWaitSeconds - 1.0 - 1.0 / 60.0);
        ASSERT_EQ(world_->activeSceneName(), "Loading");
        const auto* briefing = world_->find("Canvas/Briefing/Text");
        ASSERT_NE(briefing, nullptr);
        const auto& texts = briefing->getComponent<menus::MissonStatements>()->missionStatements;
        // The list is indexed from 0, so mission 1 reads texts[0]; the size is checked first to
        // keep the index in range.
        ASSERT_GE(texts.size(), static_cast<std::size_t>(mission));
        EXPECT_EQ(briefing->getComponent<engine::Text>()->text, texts[static_cast<std::size_t>(mission - 1)])
            << "after " << world_->time().unscaledTime - started << " s";
        // The anchor at the end asks for the goal as the closing words, such as "enemies within
        // 2:30."
        EXPECT_THAT(texts[static_cast<std::size_t>(mission - 1)], ::testing::ContainsRegex("enemies within [0-9]+:[0-9][0-9]\\.$"));
    }
}

TEST_F(Flow, EveryScreenOfTheBuildOpensOnItsOwn) {
    for (const std::string& name : world_->sceneList()) {
        // Cleared for each scene, so errors() reports only what this one logged.
        world_->log().clearCaptured();
        world_->loadScene(name);
        frame();
        frame();
        EXPECT_EQ(world_->activeSceneName(), name) << errors();
        // One world goes through all the scenes, so a count of 2 would be an object carried over
        // plus the new scene's own copy, and 0 one that got lost on the way.
        for (const char* tag : {"AdsManager", "BigBannerAd", "Interstitial", "sound"})
            EXPECT_EQ(world_->findAllWithTag(tag).size(), 1u) << tag << " in " << name;
    }
    EXPECT_EQ(world_->sceneList().front(), "Startup");
}

}  // namespace
