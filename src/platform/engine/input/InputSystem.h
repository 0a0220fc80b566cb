#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace engine {

// Where a button lives. Names are lower case: keys as "w", "space",
// "left shift", "up"; gamepad buttons as "a", "b", "x", "y", "left shoulder";
// on-screen buttons by the name their UI element reports.
enum class InputDevice { Keyboard, Gamepad, Screen, Mouse };

// The state of every input device as of this frame's input phase. The
// frontend (or a test) feeds changes at any time; the input phase turns them
// into this frame's presses and releases, so a tap between two frames is
// still seen as pressed (and released) once.
class InputSystem final : public WorldSystem {
public:
    InputSystem() = default;
    // Reads nothing while that world's game is paused (World::pauseGame).
    explicit InputSystem(const World& world) : world_(&world) {}

    void setButton(InputDevice device, std::string_view name, bool down);
    // Gamepad sticks "left x", "left y", "right x", "right y" and triggers, -1..1.
    void setAxis(std::string_view name, float value);
    // Lets go of every button of a device (window focus lost, pad unplugged).
    void releaseAll(InputDevice device);
    void addMouseDelta(const glm::vec2& delta) { pendingMouse_ += delta; }
    // Runs first in every input phase; the desktop frontend polls its window here.
    void setSource(std::function<void(InputSystem&)> source) { source_ = std::move(source); }

    // While suspended (set here, or the world's game paused under a
    // full-screen ad) every button reads up and every axis 0; presses made
    // meanwhile are dropped.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_ || (world_ && world_->gamePaused()); }

    bool held(InputDevice device, std::string_view name) const;
    bool pressed(InputDevice device, std::string_view name) const;
    bool released(InputDevice device, std::string_view name) const;
    float axis(std::string_view name) const;
    glm::vec2 mouseDelta() const { return suspended() ? glm::vec2(0.0f) : mouse_; }

    void input() override;

private:
    struct Button {
        bool down = false;
        bool wasDown = false;
        int pressesSinceLatch = 0;
        int releasesSinceLatch = 0;
        bool pressed = false;
        bool released = false;
    };
    const Button* find(InputDevice device, std::string_view name) const;

    std::map<std::pair<InputDevice, std::string>, Button, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    glm::vec2 pendingMouse_{0.0f};
    glm::vec2 mouse_{0.0f};
    std::function<void(InputSystem&)> source_;
    const World* world_ = nullptr;
    bool suspended_ = false;
};

// The world's input system, added on first use.
InputSystem& ensureInput(World& world);

}  // namespace engine
