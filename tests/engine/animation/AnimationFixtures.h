#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "support/TestWorld.h"

namespace animation_test {

// A float a clip drives through its registered field, and a text field it must not.
struct Gauge : engine::Component {
    float fill = 0.7f;
    std::string label = "fuel";
};

// Takes its level through its own setter, which caps it.
struct Dial : engine::Component, engine::AnimatedProperty {
    float level = 0.0f;
    static constexpr float kCap = 0.25f;

    int animatedFloatIndex(std::string_view name) const override { return name == "level" ? 0 : -1; }
    void setAnimatedFloat(int, float value) override { level = std::min(value, kCap); }
};

// Records the clip events it receives; Land plays "Idle" from inside the event.
struct Listener : engine::Component {
    std::vector<std::string> calls;

    void Step() { calls.push_back("Step"); }
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
    void Land() {
        calls.push_back("Land");
        getComponent<engine::Animator>()->play("Idle");
    }
};

inline void registerFixtures(engine::TypeRegistry& types) {
    engine::registerAnimationTypes(types);
    types.add<Gauge>("Gauge").field("fill", &Gauge::fill).field("label", &Gauge::label);
    types.add<Dial>("Dial").field("level", &Dial::level);
    types.add<Listener>("Listener")
        .method("Step", &Listener::Step)
        .method("Hit", &Listener::Hit)
        .method("Land", &Listener::Land);
}

// A test world for one scene "Main", with the fixtures registered and the
// given clips available inline. The scene is loaded by load().
class AnimationWorld {
public:
    AnimationWorld(const std::string& scene, std::initializer_list<std::pair<const char*, const char*>> clips)
        : tw(engine::InlineScenes().scene("Main", scene)) {
        registerFixtures(tw->types());
        for (const auto& [name, json] : clips) library().addInline(name, json);
    }

    engine::AnimationLibrary& library() { return engine::ensureAnimation(tw.world()).library(); }
    void load() { tw.load("Main"); }
    engine::GameObject& object(std::string_view path) {
        engine::GameObject* found = tw->find(path);
        if (!found) throw std::runtime_error("no object " + std::string(path));
        return *found;
    }
    template <class T>
    T& component(std::string_view path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no component on " + std::string(path));
        return *found;
    }
    int warnings() { return tw.log().count(engine::LogLevel::Warning); }
    int errors() { return tw.log().count(engine::LogLevel::Error); }

    test_support::TestWorld tw;
};

}  // namespace animation_test
