/*
 * Gives UI tests a loaded HUD scene whose widgets report into a ClickLog, so a test can check
 * which bound call a press or drag led to. The scene text names ClickLog and its methods by
 * string, and registerUiFixtures gives those strings their meaning, so it has to run before the
 * scene is loaded. Hud does both in that order. Its lookups then go by object path at the time of
 * the call, which gives the current rectangle of a widget that has moved.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace ui_test {

// Records what the HUD's widgets call through their scene bindings.
struct ClickLog : engine::Component {
    std::vector<std::string> clicks;
    int changes = 0;
    // Appends in call order, so a test can compare the whole sequence and also notice a click that
    // came twice. The text is the "arg" of the binding, such as "play".
    void Clicked(std::string name) { clicks.push_back(std::move(name)); }
    void Changed() { ++changes; }
};

// A button with a label over it, a stick with a knob, an on-screen gas pedal
// and a slider with a handle, all bound to a ClickLog.
inline const char* kHudScene = R"({"objects": [
  {"name": "Handler", "components": [{"type": "ClickLog"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
       {"type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [200, 100]},
       {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "Handler", "component": "ClickLog", "method": "Clicked", "arg": "play"}]}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
       {"type": "Image"}]}]},
    {"name": "Stick", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [300, 300]},
       {"type": "Image"},
       {"type": "VirtualJoystick", "deadZone": 0, "handle": "Hud/Stick/Knob"}],
     "children": [{"name": "Knob", "components": [
       {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Gas", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200], "sizeDelta": [200, 200]},
       {"type": "Image"},
       {"type": "ScreenButton", "buttonName": "Gas"}]},
    {"name": "Volume", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 40]},
       {"type": "Image"},
       {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5, "handleRect": "Hud/Volume/Handle",
        "onValueChanged": [{"target": "Handler", "component": "ClickLog", "method": "Changed"}]}],
     "children": [{"name": "Handle", "components": [
       {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]}]}
  ]}
]})";

inline void registerUiFixtures(engine::TypeRegistry& types) {
    // These three strings must match "component" and "method" in the scene text letter for letter.
    // Other scenes that bind to a ClickLog need this call too.
    types.add<ClickLog>("ClickLog").method("Clicked", &ClickLog::Clicked).method("Changed", &ClickLog::Changed);
}

// A loaded HUD scene with its input and event systems.
struct Hud {
    // Stays the first member: input and events are initialised from tw.world(), and members are
    // built in the order they are declared.
    test_support::TestWorld tw{engine::InlineScenes().scene("Hud", kHudScene)};
    engine::InputSystem& input = engine::ensureInput(tw.world());
    engine::EventSystem& events = engine::ensureEventSystem(tw.world());

    Hud() {
        registerUiFixtures(tw->types());
        tw.load("Hud");
    }

    // Takes the path from the root object down, with slashes between names, such as
    // Hud/Stick/Knob. A failed lookup prints the path.
    engine::GameObject& object(const char* path) {
        engine::GameObject* found = tw->find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    template <class T>
    T& component(const char* path) {
        T* found = object(path).getComponent<T>();
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    engine::Rect rectOf(const char* path) { return component<engine::RectTransform>(path).rect(); }
    glm::vec2 centre(const char* path) { return rectOf(path).center(); }
    ClickLog& handler() { return component<ClickLog>("Handler"); }
};

}  // namespace ui_test
