#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;

namespace engine {
class GameObject;
class InputSystem;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace kits {

// A drivable car on a Rigidbody + BoxCollider chassis. Four ray-cast wheels
// run inside the physics step; input is read each frame while the object is
// active and applied at the next fixed step.
class VehicleController : public engine::Component {
public:
    static void bind(engine::Binder<VehicleController>& binder);

    // Newtons for the whole car, spread over the four wheels.
    float motorForce = 6000.0f;
    float brakeForce = 9000.0f;
    float maxSteerAngle = 30.0f;
    float maxSpeed = 30.0f;
    float wheelRadius = 0.4f;
    float suspensionRestLength = 0.3f;
    // Per unit of chassis mass, as the ray-cast wheels take them.
    float suspensionStiffness = 20.0f;
    float dampingCompression = 2.4f;
    float dampingRelaxation = 4.4f;
    float frictionSlip = 2.5f;
    float rollInfluence = 0.1f;
    // Wheel visuals; unset ones are placed at the chassis box corners.
    engine::Ref<engine::GameObject> wheelFrontLeft;
    engine::Ref<engine::GameObject> wheelFrontRight;
    engine::Ref<engine::GameObject> wheelRearLeft;
    engine::Ref<engine::GameObject> wheelRearRight;
    float boostForce = 6000.0f;
    // Seconds of boost in a full tank, and tank seconds regained per second.
    float boostTank = 3.0f;
    float boostRefillRate = 0.5f;
    float selfRightDelay = 2.0f;
    // Switched on while boosting (exhaust flames), off otherwise; optional.
    engine::Ref<engine::GameObject> boostEffect;

    // Run-time state, not scene fields.
    // What the driver asks for this frame (set from input in update).
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;
    bool boosting = false;

    // Below this the motor stops pushing; boosting raises it by this factor.
    static constexpr float kBoostSpeedScale = 1.5f;
    // Braking while slower than this backs the car up instead.
    static constexpr float kReverseBelowSpeed = 0.5f;
    static constexpr float kReverseShare = 0.4f;
    // Rolling resistance while no pedal is pressed, as a share of brakeForce.
    static constexpr float kRollingShare = 0.04f;
    static constexpr float kSteerDegreesPerSecond = 150.0f;
    static constexpr float kStickDeadZone = 0.15f;
    // Upside down: the chassis up leans below this against the world up.
    static constexpr float kUpsideDownDot = 0.2f;
    static constexpr float kSelfRightMaxSpeed = 1.0f;
    static constexpr float kSelfRightLift = 1.0f;
    // Each wheel's suspension force limit, in car weights.
    static constexpr float kSuspensionForceLimit = 4.0f;

    VehicleController();
    ~VehicleController() override;

    // Metres per second along the car's forward (negative when reversing).
    float speed() const;
    float boostRemaining() const { return boostRemaining_; }
    bool isUpsideDown() const;
    // In the Bullet world now (a step will move the wheels).
    bool inPhysicsWorld() const { return vehicle_ != nullptr; }
    // World centre of a wheel (front left, front right, rear left, rear
    // right) as of the last step; the car's position while not driving.
    glm::vec3 wheelPosition(int wheel) const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void reportOnce(std::string_view problem);
    bool lookUpParts();
    bool ensureVehicle();
    void buildVehicle(btRigidBody& body);
    void removeVehicle();
    std::array<glm::vec3, 4> wheelHardPoints() const;
    void readInput();
    void updateBoost(float dt);
    void applyDrive();
    void applySteering(float dt);
    void holdLockedWheels();
    void updateSelfRighting(double dt);
    void setUpright();
    void placeWheelVisuals();
    std::array<engine::GameObject*, 4> wheelVisuals() const;

    engine::Ref<engine::Rigidbody> body_;
    engine::InputSystem* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    // Wheel mounts in the car's own space, fixed the first time the car is
    // built so that moved wheel visuals do not shift them later.
    std::array<glm::vec3, 4> hardPoints_{};
    bool hardPointsKnown_ = false;
    bool reported_ = false;
    float steerAngle_ = 0.0f;
    // Each wheel's turn (radians) as of the last step it rolled freely.
    std::array<float, 4> heldSpin_{};
    float boostRemaining_ = 0.0f;
    // Ran dry while held: no boost until the button is let go.
    bool boostSpent_ = false;
    bool boostHeld_ = false;
    double upsideDownFor_ = 0.0;
};

}  // namespace kits
