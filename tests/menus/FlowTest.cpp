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
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/vGameController.h"
#include "menus/Handling.h"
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
        setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
        world_ = std::make_unique<engine::World>(std::move(setup));
        world_->log().capture();
        engine::registerRenderTypes(world_->types());
        game::registerGameTypes(world_->types());
        ads::BannerAd::showBanner = true;
        menus::Handling::need_bar = true;
        level::vGameController::kill = 0;
    }

    void frame() { world_->frame(1.0 / 60.0); }
    void advance(double seconds) {
        const double end = world_->time().unscaledTime + seconds;
        while (world_->time().unscaledTime < end - engine::Time::epsilon) frame();
    }
    // Presses a shown button and runs frames until the scene is `next`.
    void press(const std::string& path) {
        engine::GameObject* object = world_->find(path);
        ASSERT_NE(object, nullptr) << path << " is not shown in " << world_->activeSceneName();
        auto* button = object->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        world_->queueUiEvent([ref = engine::Ref<engine::Button>(button)] {
            if (ref) ref->click();
        });
        frame();
    }
    void expectScene(const std::string& name) {
        frame();
        ASSERT_EQ(world_->activeSceneName(), name) << errors();
    }
    // A loading scene: 8 s with the large banner, then `next`.
    void throughLoading(const std::string& loading, const std::string& next) {
        expectScene(loading);
        const auto& journal = ads::AdRequestJournal::of(*world_);
        ASSERT_FALSE(journal.entries().empty());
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
        for (const char* name : {"AdsManager", "BigBannerAd", "Interstitial"}) {
            ASSERT_EQ(world_->findAllWithTag(name).size(), 1u) << name << " in " << world_->activeSceneName();
            EXPECT_EQ(world_->find(name), kept_[name].get()) << name << " is the one from start-up";
        }
        ASSERT_EQ(world_->findAllWithTag("sound").size(), 1u);
        EXPECT_EQ(world_->findWithTag("sound"), kept_["sound"].get());
    }

    std::unique_ptr<engine::World> world_;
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

// A player reads the whole briefing, goal last, for at least a second
// before the mission opens.
TEST_F(Flow, EveryBriefingIsTypedInFullASecondBeforeItsLoadingEnds) {
    for (int mission = 1; mission <= level::vGameController::kMissionCount; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        world_->prefs().write("CurrentLevel", mission);
        world_->loadScene("Loading");
        frame();
        const double started = world_->time().unscaledTime;
        advance(menus::Next_Scene::kWaitSeconds - 1.0 - 1.0 / 60.0);
        ASSERT_EQ(world_->activeSceneName(), "Loading");
        const auto* briefing = world_->find("Canvas/Briefing/Text");
        ASSERT_NE(briefing, nullptr);
        const auto& texts = briefing->getComponent<menus::MissonStatements>()->missionStatements;
        ASSERT_GE(texts.size(), static_cast<std::size_t>(mission));
        EXPECT_EQ(briefing->getComponent<engine::Text>()->text, texts[static_cast<std::size_t>(mission - 1)])
            << "after " << world_->time().unscaledTime - started << " s";
        EXPECT_THAT(texts[static_cast<std::size_t>(mission - 1)], ::testing::ContainsRegex("enemies within [0-9]+:[0-9][0-9]\\.$"));
    }
}

TEST_F(Flow, EveryScreenOfTheBuildOpensOnItsOwn) {
    for (const std::string& name : world_->sceneList()) {
        world_->log().clearCaptured();
        world_->loadScene(name);
        frame();
        frame();
        EXPECT_EQ(world_->activeSceneName(), name) << errors();
        for (const char* tag : {"AdsManager", "BigBannerAd", "Interstitial", "sound"})
            EXPECT_EQ(world_->findAllWithTag(tag).size(), 1u) << tag << " in " << name;
    }
    EXPECT_EQ(world_->sceneList().front(), "Startup");
}

}  // namespace
