#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Trackable.h"

namespace engine {
class CapsuleCollider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace kits {

// The body of a third-person hero: health, stamina, ground contact, capsule
// shape and locomotion on a dynamic capsule whose rotation physics leaves
// alone. Subclasses (the controller, the game's flying hero) plug in through
// the protected virtual hooks; README-character.md lists where each one runs.
//
// Input convention: `input` is camera-relative (x right, y forward), each
// axis -1..1. `inputMagnitude` is 0 without input, its length up to 1 while
// walking or running (0.5 = walkSpeed, 1 = runningSpeed; crouching caps it
// at 0.5) and 1.5 while sprinting.
class ThirdPersonMotor : public engine::Component {
public:
    static void bind(engine::Binder<ThirdPersonMotor>& binder);

    // Health.
    float maxHealth = 100.0f;
    float currentHealth = -1.0f;  // negative: starts full
    // Registered as "healthRecovery": the step healthRecovery() has the name.
    float healthRecoveryRate = 0.0f;  // per second
    float healthRecoveryDelay = 0.0f;  // seconds after a hit before recovery

    // Stamina.
    float maxStamina = 200.0f;
    float currentStamina = -1.0f;  // negative: starts full
    // Registered as "staminaRecovery", like healthRecoveryRate.
    float staminaRecoveryRate = 20.0f;  // per second
    float staminaRecoveryDelay = 1.0f;  // seconds after spending before recovery
    float sprintStamina = 30.0f;  // per second
    float jumpStamina = 30.0f;
    float rollStamina = 25.0f;
    float attackStamina = 10.0f;

    // Movement (metres, seconds, degrees; sized for a 2 m capsule of radius 0.5).
    float walkSpeed = 2.0f;
    float runningSpeed = 4.5f;
    float sprintSpeed = 6.5f;
    float strafeSpeed = 3.0f;
    float rotationSpeed = 540.0f;  // deg/s
    float jumpHeight = 1.5f;
    float jumpTimer = 0.2f;  // seconds after take-off before ground may count again
    float airSpeed = 4.0f;
    float airSmooth = 6.0f;  // per second, how fast air velocity follows input
    float extraGravity = 10.0f;  // m/s² more pull while falling
    float groundMinDistance = 0.1f;  // closer than this: grounded
    float groundMaxDistance = 0.5f;  // once grounded, stays so within this
    float slopeLimit = 50.0f;  // deg; steeper ground does not count
    float hardLandingHeight = 6.0f;  // a fall longer than this lands hard
    float hardLandingDuration = 0.8f;
    float rollSpeed = 7.0f;
    float rollDuration = 0.6f;
    float crouchHeightFactor = 0.6f;
    float ladderRadiusFactor = 0.5f;
    std::uint32_t groundLayers = 0xFFFFFFFFu;  // layer mask of what can be stood on

    // Set by scenes and by the game.
    bool isStrafing = false;
    bool lockMovement = false;
    bool lockRotation = false;
    bool lockInput = false;

    // Run-time state, not scene fields; the game reads and, where noted, writes these.
    float currentStaminaRecoveryDelay = 0.0f;  // the game holds it up while flying
    bool isGrounded = false;
    bool isCrouching = false;
    bool isJumping = false;
    bool isSprinting = false;
    bool isRolling = false;
    bool isHardLanding = false;
    bool isOnLadder = false;  // no ladders in this kit
    float inputMagnitude = 0.0f;
    glm::vec2 input{0.0f};

    // Raised once when health runs out, with this object.
    engine::Event<engine::GameObject*> onDead;

    bool isDead() const { return dead_; }
    virtual bool actionInProgress() const { return isRolling || isHardLanding; }
    engine::Rigidbody* rigidbody() const;
    engine::CapsuleCollider* capsule() const;
    // The lowest point of the capsule (the object's position without one).
    glm::vec3 feetPosition() const;
    // Distance from the feet down to the ground (large when none is near).
    float groundDistance() const { return groundDistance_; }
    // World-space direction of travel wanted by the input, length 0..1.
    glm::vec3 moveDirection() const { return moveDirection_; }

    void takeDamage(float amount);
    void heal(float amount);

    // Turns `input` into a world direction on the ground plane, relative to
    // `view` (the camera); world axes without one.
    void updateMoveDirection(const engine::Transform* view);
    // Steers the body while airborne (the input component calls it each
    // physics step).
    void airControl();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // The frame's steps, in order; virtual so that subclasses can extend one.
    virtual void checkHealth();
    virtual void checkStamina();
    virtual void checkGround();
    virtual void checkRagdoll() {}
    virtual void controlCapsule();
    virtual void controlJumpBehaviour();
    virtual void controlLocomotion();
    virtual void staminaRecovery();
    virtual void healthRecovery();
    // The physics step: movement integration, then onPhysicsStep().
    virtual void physicsStep();

    // Hooks.
    virtual void onStaminaCheck() {}
    // Called when no crouch, roll, hard landing or ladder shapes the capsule;
    // true keeps the shape it set instead of the standing one.
    virtual bool customCapsuleShape() { return false; }
    virtual void afterJumpBehaviour() {}
    virtual bool suppressExtraGravity() const { return false; }
    virtual bool suppressAirControl() const { return false; }
    virtual void onPhysicsStep() {}
    virtual void onDeath() {}
    // A blow taken that left some health.
    virtual void onDamaged() {}

    // Actions for the controller.
    bool beginJump();
    bool beginRoll();
    void spendStamina(float amount);
    void setCapsuleShape(float radius, float height, const glm::vec3& center);
    void restoreStandingCapsule();
    float frameTime() const;
    // The capsule as the scene set it up.
    float standingRadius() const { return standRadius_; }
    float standingHeight() const { return standHeight_; }
    glm::vec3 standingCenter() const { return standCenter_; }
    float gravityMagnitude() const;

private:
    void integrateMovement(float dt);
    void applyExtraGravity(glm::vec3& velocity, float dt) const;
    void faceDirection(const glm::vec3& direction, float dt);
    void land();
    void die();
    // Negative pools (the defaults) start full.
    void fillUnsetPools();
    float targetSpeed() const;

    engine::PhysicsWorld* physics_ = nullptr;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::CapsuleCollider> capsule_;
    float standRadius_ = 0.5f;
    float standHeight_ = 2.0f;
    glm::vec3 standCenter_{0.0f, 1.0f, 0.0f};
    glm::vec3 moveDirection_{0.0f};
    glm::vec3 groundVelocity_{0.0f};
    glm::vec3 viewForward_{0.0f, 0.0f, 1.0f};
    glm::vec3 rollDirection_{0.0f, 0.0f, 1.0f};
    float groundDistance_ = 1e6f;
    float jumpCounter_ = 0.0f;
    float rollCounter_ = 0.0f;
    float hardLandingCounter_ = 0.0f;
    float healthRecoveryCounter_ = 0.0f;
    float highestAirborneY_ = 0.0f;
    bool dead_ = false;
};

}  // namespace kits
