#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class GameObject;
class InputSystem;
class PhysicsWorld;
class TypeRegistry;
class VirtualJoystick;
}  // namespace engine

namespace kits {

// Orbits its own object around a target: behind it at `distance`, its pivot
// `height` above the target and `rightOffset` to the side. Geometry on
// `cullingLayers` between the pivot and the camera pulls it in. The orbit
// follows the on-screen stick tagged `joystickTag`, the mouse and the right
// gamepad stick; pitch is positive looking down.
class ThirdPersonCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 5.0f;
    float height = 1.6f;
    float rightOffset = 0.0f;
    float smoothFollow = 10.0f;  // per second, how fast the pivot follows
    float xMouseSensitivity = 3.0f;
    float yMouseSensitivity = 3.0f;
    float yMinLimit = -40.0f;  // deg of pitch
    float yMaxLimit = 80.0f;
    float initialPitch = 10.0f;
    std::uint32_t cullingLayers = 0xFFFFFFFFu;
    float clipRadius = 0.2f;  // of the sphere that finds geometry in the way
    std::string joystickTag = "joy2";

    // Degrees per mouse unit and per second of full stick, at sensitivity 1.
    static constexpr float kMouseDegrees = 0.1f;
    static constexpr float kStickDegreesPerSecond = 40.0f;
    // How often a missing on-screen stick is looked for again.
    static constexpr double kRelookSeconds = 0.5;
    // The pulled-in camera keeps this much of the clip radius off the wall.
    static constexpr float kWallMargin = 0.05f;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // The distance in use after the pull-in.
    float currentDistance() const { return currentDistance_; }
    bool initialised() const { return initialised_; }

protected:
    void start() override;
    void lateUpdate() override;

    // Picks `target` before init; the game overrides it (its hero comes and
    // goes). Also asked again while the target is missing.
    virtual void chooseTarget() {}
    // Reads the target and puts the camera behind it at once.
    virtual void init();

private:
    void orbitInput(float dt);
    glm::vec3 pivotOf(const engine::GameObject& t) const;
    float unblockedDistance(const glm::vec3& pivot, const glm::vec3& back) const;
    void place(float dt);

    engine::InputSystem* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Ref<engine::VirtualJoystick> joystick_;
    double lastJoystickLook_ = -1.0;
    glm::vec3 pivot_{0.0f};
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float currentDistance_ = 0.0f;
    bool initialised_ = false;
};

}  // namespace kits
