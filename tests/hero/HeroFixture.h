/*
 * Gives the hero tests a one-scene world, lookups by path and a few comparison helpers. A
 * HeroScene is built from JSON but not loaded, so a test can write prefs or change the setup first
 * and then call load(); at(), get() and shown() work on the loaded scene. The lookups throw when
 * nothing matches, which ends the test instead of passing on a null.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GameTypes.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "level/vGameController.h"
#include "mission/Increase_Health.h"
#include "support/TestWorld.h"

namespace hero_test {

using engine::Json;

// One inline scene "Main" with the game's types, and the class-wide values
// the hero code reads set back as at app start.
struct HeroScene {
    test_support::TestWorld tw;

    explicit HeroScene(const Json& scene) : tw(engine::InlineScenes().scene("Main", scene.dump())) {
        // The types have to be known before load() can build components from their names in the
        // scene.
        game::registerGameTypes(tw->types());
        // Both flags are static and outlive a world, so a test that sets one would otherwise
        // change the next test in the same process.
        level::vGameController::Mission = false;
        mission::Increase_Health::increasehealth = false;
    }

    void load() {
        tw.load("Main");
        // The active scene's name tells whether the load worked. If it did not, the captured log
        // goes into the failure message; ADD_FAILURE does not stop the test, which then runs on
        // until a lookup throws.
        if (tw->activeSceneName() == "Main") return;
        std::string lines;
        for (const auto& l : tw.log().captured()) lines += l.text + "\n";
        ADD_FAILURE() << "the scene did not load:\n" << lines;
    }

    // The object at a path from a root, active or not.
    engine::GameObject& at(std::string_view path) {
        const std::size_t slash = path.find('/');
        // Without a slash, slash is npos and substr yields the whole path, so "Rig" is a root name
        // by itself, while "Canvas/Fly" splits into "Canvas" and "Fly".
        const std::string_view first = path.substr(0, slash);
        for (std::size_t i = 0; i < tw->rootCount(); ++i) {
            engine::GameObject& root = tw->root(i);
            if (root.name() != first) continue;
            if (slash == std::string_view::npos) return root;
            // A root of the right name that lacks the child does not end the search, as another
            // root may carry the same name.
            if (auto* found = root.findChild(path.substr(slash + 1))) return *found;
        }
        throw std::runtime_error("no object at " + std::string(path));
    }
    bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
    template <class T>
    T& get(std::string_view path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component at " + std::string(path));
        return *c;
    }

    // Live copies carrying a tag (templates are inactive and so not found).
    std::vector<engine::GameObject*> copies(std::string_view tag) { return tw->findAllWithTag(tag); }

    // Counts warnings whose text contains the fragment; an empty fragment matches them all.
    int warnings(std::string_view fragment) {
        int n = 0;
        for (const auto& l : tw.log().captured())
            if (l.level == engine::LogLevel::Warning && l.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

// Frames of 1/60 s in `seconds`.
inline int framesIn(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (either sign of the quaternion).
inline void expectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance = 1e-4f) {
    // q and -q are the same rotation, so a dot product of 1 or -1 counts as equal.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tolerance);
}

// The default state is "Idle" whatever the list holds, so callers put "Idle" into it.
inline Json animatorWith(std::initializer_list<const char*> states) {
    Json list = Json::array();
    for (const char* s : states) list.push_back({{"name", s}});
    return {{"type", "Animator"},
            {"controller",
             {{"parameters", Json::array({{{"name", "IsFlying"}, {"type", "bool"}, {"default", false}}})},
              {"states", list},
              {"default", "Idle"}}}};
}

}  // namespace hero_test
