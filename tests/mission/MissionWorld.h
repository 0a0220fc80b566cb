#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "GameTypes.h"
#include "engine/core/World.h"
#include "level/vGameController.h"
#include "mission/EnemyCharacter.h"
#include "mission/Increase_Health.h"
#include "mission/story_can_enem_contr.h"
#include "support/TestWorld.h"

namespace mission_test {

// Sets the class-wide values back as at app start; they outlive scenes and tests.
inline void resetClassWideValues() {
    level::vGameController::kill = 0;
    level::vGameController::enemy_kill = 0;
    level::vGameController::enemyscore = 0;
    level::vGameController::key = false;
    mission::Increase_Health::increasehealth = false;
    mission::story_can_enem_contr::active_enemies = false;
    mission::story_can_enem_contr::continuehogya = false;
}

// A world with the game's types whose scene "Main" holds `objects` (a JSON
// array). "Start" is build index 0, the start-up scene.
struct MissionWorld {
    test_support::TestWorld tw;

    explicit MissionWorld(const std::string& objects)
        : tw(engine::InlineScenes()
                 .scene("Start", R"({"objects": []})")
                 .scene("Main", R"({"objects": )" + objects + "}")) {
        resetClassWideValues();
        game::registerGameTypes(tw->types());
    }

    // Loads "Main"; false (with the log) when it did not load.
    [[nodiscard]] bool load() {
        tw.load("Main");
        if (tw->activeSceneName() == "Main") return true;
        std::string lines;
        for (const auto& l : tw.log().captured()) lines += l.text + "\n";
        ADD_FAILURE() << "the scene did not load:\n" << lines;
        return false;
    }

    // The object at a path from a root, active or not; nullptr once destroyed.
    engine::GameObject* object(std::string_view path) {
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (std::size_t i = 0; i < tw->rootCount(); ++i) {
            engine::GameObject& root = tw->root(i);
            if (root.name() != first || root.destroyPending()) continue;
            if (slash == std::string_view::npos) return &root;
            return root.findChild(path.substr(slash + 1));
        }
        return nullptr;
    }
    engine::GameObject& at(std::string_view path) {
        engine::GameObject* found = object(path);
        if (!found) throw std::runtime_error("no object at " + std::string(path));
        return *found;
    }
    template <class T>
    T& get(std::string_view path) {
        T* component = at(path).getComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + std::string(path));
        return *component;
    }
    bool exists(std::string_view path) { return object(path) != nullptr; }
    bool shown(std::string_view path) {
        engine::GameObject* found = object(path);
        return found && found->activeInHierarchy();
    }

    // Teleports an object; bodies take the move at the next physics step.
    void place(std::string_view path, glm::vec3 position) { at(path).transform().setPosition(position); }
    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) tw->frame(engine::Time::fixedDeltaTime);
    }
};

}  // namespace mission_test
