#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class GameObject;
class InputSystem;
class PhysicsWorld;
}  // namespace engine

namespace kits {

// The car's chase camera: after every update it eases towards a point behind
// and above the target, looking at it. Geometry on `cullingLayers` between
// the car and the camera pulls it in at once (reversing into a wall), the
// car's own colliders never do; pulled in over the car's own box it rises
// above it instead of filling the view with it. The mouse and the right gamepad stick swing
// it round the car; without look input for `lookReturnDelay` seconds it
// swings back behind. Disabling it leaves the camera where it is.
class VehicleCamera : public engine::Component {
public:
    static void bind(engine::Binder<VehicleCamera>& binder);

    engine::Ref<engine::GameObject> target;
    float distance = 6.0f;
    float height = 2.5f;
    // How fast it closes in, per second; 0 or less snaps every frame.
    float smooth = 5.0f;
    std::uint32_t cullingLayers = 0xFFFFFFFFu;
    float clipRadius = 0.5f;  // of the sphere that finds geometry in the way
    float lookSensitivity = 3.0f;
    float lookReturnDelay = 1.0f;  // seconds after the last look input
    float lookReturnRate = 2.0f;   // per second, how fast it swings back behind

    // The pulled-in camera keeps this much of the clip radius off the wall.
    static constexpr float kWallMargin = 0.05f;
    // The probe starts this share of `height` above the car.
    static constexpr float kPivotHeightShare = 0.5f;
    // Degrees per mouse unit and per second of full stick, at sensitivity 1
    // (as the hero's camera).
    static constexpr float kMouseDegrees = 0.1f;
    static constexpr float kStickDegreesPerSecond = 40.0f;
    static constexpr float kLookDeadZone = 0.1f;

    // Degrees round the car from straight behind it.
    float lookYaw() const { return lookYaw_; }

protected:
    void onEnable() override { snapNext_ = true; }
    void lateUpdate() override;

private:
    glm::vec3 desiredPosition(const engine::GameObject& car);
    void look(float dt);
    // `wanted`, or nearer the car where geometry is in the way.
    glm::vec3 unblocked(const engine::GameObject& car, const glm::vec3& wanted);
    // Risen over the car where a wall has pulled the camera into its box.
    glm::vec3 overTheCar(const engine::GameObject& car, glm::vec3 at);

    engine::PhysicsWorld* physics_ = nullptr;
    engine::InputSystem* input_ = nullptr;
    float lookYaw_ = 0.0f;
    double lastLook_ = -1.0e9;
    // Cut straight behind the car after being switched on, instead of
    // sweeping across the level from wherever the camera was left.
    bool snapNext_ = true;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

}  // namespace kits
