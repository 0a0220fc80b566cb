#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "GameTypes.h"
#include "ads/BannerAd.h"
#include "engine/core/World.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Button.h"
#include "shared/SavedProgress.h"
#include "level/level_setting.h"
#include "level/vGameController.h"
#include "mission/EnemyCharacter.h"
#include "mission/Increase_Health.h"

namespace content_test {

// The shipped content folder in a world with every type the game registers,
// saved progress in memory, the log captured and fixed 1/60 s frames.
class MissionWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    MissionWorld() {
        engine::WorldSetup setup;
        setup.scenes = std::make_unique<engine::ContentDirectory>(CONTENT_DIR);
        setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
        world_ = std::make_unique<engine::World>(std::move(setup));
        world_->log().capture();
        engine::registerRenderTypes(world_->types());
        game::registerGameTypes(world_->types());
    }

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }

    // Opens the Mission scene as the level selection would, for this mission
    // and character, with the run-wide values as at app start.
    bool open(int mission, int character) {
        world_->prefs().write(shared::PrefKeys::CurrentLevel, mission);
        world_->prefs().write(shared::PrefKeys::CurrentItemInPlay, character);
        level::vGameController::kill = 0;
        level::vGameController::enemy_kill = 0;
        level::vGameController::enemyscore = 0;
        mission::Increase_Health::increasehealth = false;
        ads::BannerAd::showBanner = true;
        world_->setTimeScale(1.0);
        world_->log().clearCaptured();
        world_->loadScene("Mission");
        frame();
        return world_->activeSceneName() == "Mission";
    }

    void frame() { world_->frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void advance(double seconds) {
        const double end = world_->time().unscaledTime + seconds;
        while (world_->time().unscaledTime < end - engine::Time::epsilon) frame();
    }
    // Clicks the button at `path` as a press and release would, and runs the
    // frame that handles it.
    bool click(std::string_view path) {
        engine::GameObject* object = world_->find(path);
        engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
        if (!button || !button->interactable) return false;
        world_->queueUiEvent([ref = engine::Ref<engine::Button>(button)] {
            if (ref) ref->click();
        });
        frame();
        return true;
    }

    // The object at a path from a root, active or not.
    engine::GameObject* object(std::string_view path) {
        const std::size_t slash = path.find('/');
        for (std::size_t i = 0; i < world_->rootCount(); ++i) {
            engine::GameObject& root = world_->root(i);
            if (root.name() != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return &root;
            if (auto* found = root.findChild(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    bool shown(std::string_view path) {
        engine::GameObject* found = object(path);
        return found && found->activeInHierarchy();
    }
    level::vGameController& controller() {
        return *object("GameController")->getComponent<level::vGameController>();
    }

    // Every warning and error logged since the scene was opened.
    std::string problems() const {
        std::string lines;
        for (const auto& line : world_->log().captured())
            if (line.level != engine::LogLevel::Info) lines += line.text + "\n";
        return lines;
    }

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace content_test
