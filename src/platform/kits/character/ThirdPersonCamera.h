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
// `cullingLayers` between the pivot and the camera pulls it in; the target's
// own colliders never do, and a wall too close for the camera to stay out of
// the target's capsule lifts it over the target's head (part of the way as
// the wall comes near). The orbit follows
// the on-screen stick tagged `joystickTag`, the mouse and the right gamepad
// stick; pitch is positive looking down. Without look input for
// `followDelay` seconds, a moving target swings the camera round to the way
// it goes.
class ThirdPersonCamera : public engine::Component {
public:
    static void bind(engine::Binder<ThirdPersonCamera>& binder);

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
    // Kept clear around the target's capsule: its model may stand out of it.
    float bodyMargin = 0.3f;
    std::string joystickTag = "joy2";
    bool followBehind = true;
    float followDelay = 1.0f;  // seconds after the last look input
    float followRate = 2.0f;   // per second, how fast the yaw swings behind

    // Slower than this (m/s, across the ground) the target does not pull the
    // camera round.
    static constexpr float kFollowMinSpeed = 0.5f;
    // A target going more than this (degrees) away from the camera's yaw
    // runs at the camera: swinging round would turn its camera-relative
    // input with it and send it in circles, so the camera holds.
    static constexpr float kFollowMaxTurn = 135.0f;
    // Look input below this (stick travel) does not count as looking.
    static constexpr float kLookDeadZone = 0.1f;

    // Degrees per mouse unit and per second of full stick, at sensitivity 1.
    static constexpr float kMouseDegrees = 0.1f;
    static constexpr float kStickDegreesPerSecond = 40.0f;
    // How often a missing on-screen stick is looked for again.
    static constexpr double kRelookSeconds = 0.5;
    // The pulled-in camera keeps this much of the clip radius off the wall.
    static constexpr float kWallMargin = 0.05f;
    // Pulled in nearer than this many times the distance at which it leaves
    // the target's capsule, the camera starts rising over the target.
    static constexpr float kRiseStartFactor = 2.0f;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // The distance in use after the pull-in.
    float currentDistance() const { return currentDistance_; }
    // How far the pivot is lifted over the target's head to keep out of it.
    float currentLift() const { return lift_; }
    bool initialised() const { return initialised_; }
    // Behind the target again at once, as at start (after the target was
    // moved or turned by the game).
    void snapBehindTarget() { init(); }

protected:
    void start() override;
    void lateUpdate() override;

    // Picks `target` before init; the game overrides it (its hero comes and
    // goes). Also asked again while the target is missing.
    virtual void chooseTarget() {}
    // Reads the target and puts the camera behind it at once.
    virtual void init();

private:
    // True when the player looked this frame.
    bool orbitInput(float dt);
    void followTarget(float dt, bool looked);
    glm::vec3 pivotOf(const engine::GameObject& t) const;
    float unblockedDistance(const glm::vec3& pivot, const glm::vec3& back) const;
    // How far from `from` along `back` the camera's sphere leaves the
    // target's capsule (0 when it starts outside).
    float bodyClearance(const glm::vec3& from, const glm::vec3& back) const;
    float headLift() const;
    // 0 (no rise) to 1 (right over the head) for a camera pulled in to `free`.
    static float closeness(float free, float clearance);
    void place(float dt);

    engine::InputSystem* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Ref<engine::VirtualJoystick> joystick_;
    double lastJoystickLook_ = -1.0;
    glm::vec3 pivot_{0.0f};
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float currentDistance_ = 0.0f;
    float lift_ = 0.0f;
    double lastLook_ = -1.0e9;
    glm::vec3 lastTargetPosition_{0.0f};
    bool initialised_ = false;
};

}  // namespace kits
