/*
 * Turns button changes and mouse movement that arrive at any moment into one state per frame; axis
 * values take effect at once. setButton() and releaseAll() count edges in a map keyed by device
 * and name. input() lets the source feed its changes first, then latches the counts into pressed
 * and released and clears them. The queries read as idle while input is suspended.
 */
#include "engine/input/InputSystem.h"

namespace engine {

void InputSystem::setButton(InputDevice device, std::string_view name, bool down) {
    auto key = std::make_pair(device, std::string(name));
    Button& b = buttons_[key];
    // Only a change of state counts, so a key that repeats its down event adds one press, not
    // several.
    if (down && !b.down) ++b.pressesSinceLatch;
    if (!down && b.down) ++b.releasesSinceLatch;
    b.down = down;
}

void InputSystem::releaseAll(InputDevice device) {
    for (auto& [key, b] : buttons_) {
        if (key.first != device || !b.down) continue;
        ++b.releasesSinceLatch;
        b.down = false;
    }
}

void InputSystem::setAxis(std::string_view name, float value) {
    axes_[std::string(name)] = glm::clamp(value, -1.0f, 1.0f);
}

void InputSystem::input() {
    if (source_) source_(*this);
    // Nothing here checks suspended(), so counts gathered meanwhile are used up while find() hides
    // them.
    for (auto& [key, b] : buttons_) {
        b.pressed = b.pressesSinceLatch > 0;
        b.released = b.releasesSinceLatch > 0;
        b.pressesSinceLatch = 0;
        b.releasesSinceLatch = 0;
        b.wasDown = b.down;
    }
    mouse_ = pendingMouse_;
    pendingMouse_ = glm::vec2(0.0f);
}

const InputSystem::Button* InputSystem::find(InputDevice device, std::string_view name) const {
    if (name.empty() || suspended()) return nullptr;
    auto it = buttons_.find(std::make_pair(device, std::string(name)));
    return it == buttons_.end() ? nullptr : &it->second;
}

bool InputSystem::held(InputDevice device, std::string_view name) const {
    const Button* b = find(device, name);
    // A tap that went down and up between two frames still counts as held
    // for the frame that sees its press.
    return b && (b->wasDown || b->pressed);
}

bool InputSystem::pressed(InputDevice device, std::string_view name) const {
    const Button* b = find(device, name);
    return b && b->pressed;
}

bool InputSystem::released(InputDevice device, std::string_view name) const {
    const Button* b = find(device, name);
    return b && b->released;
}

float InputSystem::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() || suspended() ? 0.0f : it->second;
}

InputSystem& ensureInput(World& world) {
    if (auto* input = world.system<InputSystem>()) return *input;
    return world.addSystem<InputSystem>(world);
}

}  // namespace engine
