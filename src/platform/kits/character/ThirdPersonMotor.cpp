/*
 * Moves a hero's capsule in two loops that share member flags. The frame loop, update(), settles
 * health, stamina, ground contact, capsule shape, timers and facing; the fixed loop turns the
 * resulting inputMagnitude and moveDirection_ into a body velocity. Callers write `input`, then
 * call updateMoveDirection(), and subclasses start actions through beginJump() and beginRoll(),
 * which check state and stamina first. Rolling and hard landing are timed states that override
 * normal walking until controlJumpBehaviour() runs their counters out. awake() has to come first,
 * since the ground probe and gravity read physics_.
 */
#include "kits/character/ThirdPersonMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Ground velocity follows the wanted one with this rate (per second), so
// starts and stops take a few frames at any size of hero.
constexpr float kGroundResponse = 12.0f;
// The ground probe is a little thinner than the capsule so that it does not
// catch walls beside the hero.
constexpr float kProbeRadiusFactor = 0.9f;
constexpr float kNoGround = 1e6f;

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

// Share of the gap to close in one step. The exponential makes easing independent of step size:
// rate 12 with dt 0.02 closes about 21%, and two steps of 0.01 end at the same place.
float response(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
}  // namespace

// A missing component is logged and the motor runs on, so later code tests body_ and capsule_
// before use. Rotation is frozen because facing is set through the transform and contacts would
// otherwise tip the capsule over.
void ThirdPersonMotor::awake() {
    physics_ = &engine::ensurePhysics(world());
    body_ = getComponent<engine::Rigidbody>();
    capsule_ = getComponent<engine::CapsuleCollider>();
    if (!body_) world().log().error("Character: [" + gameObject().name() + "] no Rigidbody");
    if (!capsule_) world().log().error("Character: [" + gameObject().name() + "] no CapsuleCollider");
    if (body_) {
        body_->freezeRotationX = true;
        body_->freezeRotationY = true;
        body_->freezeRotationZ = true;
    }
}

// Records the scene's capsule as the standing shape, so it has to run before the first shape
// change. Unset pools are filled before checkHealth() could take a negative health for death.
void ThirdPersonMotor::start() {
    if (capsule_) {
        standRadius_ = capsule_->radius;
        standHeight_ = capsule_->height;
        standCenter_ = capsule_->center;
    }
    fillUnsetPools();
    healthRecoveryCounter_ = healthRecoveryDelay;
    viewForward_ = flat(transform().forward());
    highestAirborneY_ = feetPosition().y;
}

// Order matters. checkStamina() sees the inputMagnitude left by the previous frame. checkGround()
// may start a hard landing, which controlCapsule() and controlLocomotion() then obey in the same
// frame. staminaRecovery() follows the spending, so a sprinting frame has already renewed the
// delay.
void ThirdPersonMotor::update() {
    checkHealth();
    checkStamina();
    checkGround();
    checkRagdoll();
    controlCapsule();
    controlJumpBehaviour();
    afterJumpBehaviour();
    controlLocomotion();
    staminaRecovery();
    healthRecovery();
}

void ThirdPersonMotor::fixedUpdate() { physicsStep(); }

engine::Rigidbody* ThirdPersonMotor::rigidbody() const { return body_.get(); }
engine::CapsuleCollider* ThirdPersonMotor::capsule() const { return capsule_.get(); }

float ThirdPersonMotor::frameTime() const { return static_cast<float>(world().time().deltaTime); }

float ThirdPersonMotor::gravityMagnitude() const {
    return glm::length(physics_->gravity());
}

// Health and death ---------------------------------------------------------

void ThirdPersonMotor::fillUnsetPools() {
    if (currentHealth < 0.0f) currentHealth = maxHealth;
    if (currentStamina < 0.0f) currentStamina = maxStamina;
}

// Each hit restarts the recovery wait. Filling the pools first matters for a hit before start():
// 10 damage on the unset -1 would clamp to 0 and kill, while now it leaves 90 of 100.
void ThirdPersonMotor::takeDamage(float amount) {
    if (dead_ || amount <= 0.0f) return;
    fillUnsetPools();
    currentHealth = std::max(0.0f, currentHealth - amount);
    healthRecoveryCounter_ = healthRecoveryDelay;
    if (currentHealth <= 0.0f) {
        die();
        return;
    }
    onDamaged();
}

void ThirdPersonMotor::heal(float amount) {
    if (dead_ || amount <= 0.0f) return;
    fillUnsetPools();
    currentHealth = std::min(maxHealth, currentHealth + amount);
}

void ThirdPersonMotor::checkHealth() {
    // The game may write currentHealth directly (pickups, scripted hits).
    currentHealth = std::min(currentHealth, maxHealth);
    if (!dead_ && currentHealth <= 0.0f) die();
}

// Both callers test dead_ and nothing clears it, so this runs once. The state is complete before
// onDeath() and onDead, so a takeDamage() or heal() from a handler returns at once.
void ThirdPersonMotor::die() {
    dead_ = true;
    currentHealth = 0.0f;
    lockInput = true;
    lockMovement = true;
    isSprinting = false;
    input = glm::vec2(0.0f);
    inputMagnitude = 0.0f;
    moveDirection_ = glm::vec3(0.0f);
    onDeath();
    onDead.invoke(&gameObject());
}

void ThirdPersonMotor::healthRecovery() {
    if (dead_ || healthRecoveryRate <= 0.0f || currentHealth >= maxHealth) return;
    if (healthRecoveryCounter_ > 0.0f) {
        healthRecoveryCounter_ -= frameTime();
        return;
    }
    currentHealth = std::min(maxHealth, currentHealth + healthRecoveryRate * frameTime());
}

// Stamina -------------------------------------------------------------------

void ThirdPersonMotor::spendStamina(float amount) {
    currentStamina = std::max(0.0f, currentStamina - amount);
    // The longer delay wins, so spending cannot shorten one the game holds up: with 5 s left and a
    // staminaRecoveryDelay of 1, it stays 5.
    currentStaminaRecoveryDelay = std::max(currentStaminaRecoveryDelay, staminaRecoveryDelay);
}

void ThirdPersonMotor::checkStamina() {
    if (isSprinting) {
        const bool moving = inputMagnitude > 0.0f && isGrounded && !isCrouching;
        if (moving) spendStamina(sprintStamina * frameTime());
        if (currentStamina <= 0.0f) isSprinting = false;
    }
    onStaminaCheck();
}

void ThirdPersonMotor::staminaRecovery() {
    // The frame that brings the delay to zero still returns; refilling starts on the next one.
    if (currentStaminaRecoveryDelay > 0.0f) {
        currentStaminaRecoveryDelay = std::max(0.0f, currentStaminaRecoveryDelay - frameTime());
        return;
    }
    currentStamina = std::min(maxStamina, currentStamina + staminaRecoveryRate * frameTime());
}

// Ground --------------------------------------------------------------------

glm::vec3 ThirdPersonMotor::feetPosition() const {
    if (!capsule_) return transform().position();
    const glm::vec3 bottom = capsule_->center - kUp * (capsule_->height * 0.5f);
    return transform().position() + transform().rotation() * bottom;
}

void ThirdPersonMotor::checkGround() {
    const float radius = capsule_ ? capsule_->radius : standRadius_;
    const float probeRadius = radius * kProbeRadiusFactor;
    // The probe starts inside the bottom of the capsule, its lowest point a
    // little above the feet.
    const glm::vec3 feet = feetPosition();
    // Gap between the thinner probe's lowest point and the feet, 0.05 for a radius of 0.5. The
    // cast travels that far to reach ground exactly at the feet, so it is taken off the hit
    // distance.
    const float reach = radius - probeRadius;
    groundDistance_ = kNoGround;
    bool steep = false;
    const glm::vec3 origin = feet + kUp * radius;
    // Its own capsule, which the probe starts inside, is never the ground.
    if (const auto hit = physics_->sphereCast(origin, probeRadius, -kUp, radius + groundMaxDistance, groundLayers,
                                              &gameObject())) {
        groundDistance_ = hit->distance - reach;
        // Angle between the surface normal and up, 0 on level ground. The clamp keeps a dot
        // product rounded just above 1 from making acos return NaN.
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(hit->normal, kUp), -1.0f, 1.0f)));
        steep = angle > slopeLimit;
    }
    // Just after take-off the ground is still in reach; counting it would end the jump at once
    // through land().
    const bool leaving = isJumping && jumpCounter_ > 0.0f;
    // Two limits keep contact from flickering on bumps: at 0.3 above ground a grounded hero stays
    // grounded, while a falling one has to come within 0.1.
    const float reachToCount = isGrounded ? groundMaxDistance : groundMinDistance;
    const bool wasGrounded = isGrounded;
    isGrounded = !leaving && !steep && groundDistance_ <= reachToCount;
    if (isGrounded && !wasGrounded) land();
    // Leaving the ground restarts the peak at the present height; after that it only rises. A jump
    // clears isGrounded itself, so beginJump() sets its own starting height.
    if (!isGrounded) highestAirborneY_ = wasGrounded ? feet.y : std::max(highestAirborneY_, feet.y);
}

// The fall counts from the highest point, not from take-off: a peak of 10 with feet at 3 makes 7,
// above the default 6, so the landing is hard.
void ThirdPersonMotor::land() {
    const float fallen = highestAirborneY_ - feetPosition().y;
    isJumping = false;
    if (fallen > hardLandingHeight && !dead_) {
        isHardLanding = true;
        hardLandingCounter_ = hardLandingDuration;
        isSprinting = false;
    }
}

// Capsule -------------------------------------------------------------------

void ThirdPersonMotor::setCapsuleShape(float radius, float height, const glm::vec3& center) {
    if (!capsule_) return;
    // The collider rebuilds its shape only when these differ from its last one.
    capsule_->setRadius(radius);
    capsule_->setHeight(height);
    capsule_->center = center;
}

void ThirdPersonMotor::restoreStandingCapsule() { setCapsuleShape(standRadius_, standHeight_, standCenter_); }

// Crouch, roll and hard landing take priority over the ladder, and the ladder over
// customCapsuleShape(). The shape is chosen anew each frame, so clearing a flag is enough to stand
// up again.
void ThirdPersonMotor::controlCapsule() {
    if (isCrouching || isRolling || isHardLanding) {
        // A capsule cannot be lower than its two round ends, hence the floor of twice the radius.
        // Height 2, factor 0.6 and radius 0.5 give 1.2, and the centre drops from 1 to 0.6.
        const float height = std::max(standHeight_ * crouchHeightFactor, 2.0f * standRadius_);
        // The feet stay where they are: the centre drops by half the loss.
        const glm::vec3 center = standCenter_ - kUp * ((standHeight_ - height) * 0.5f);
        setCapsuleShape(standRadius_, height, center);
    } else if (isOnLadder) {
        setCapsuleShape(standRadius_ * ladderRadiusFactor, standHeight_, standCenter_);
    } else if (!customCapsuleShape()) {
        restoreStandingCapsule();
    }
}

// Jumping, rolling, landing -------------------------------------------------

bool ThirdPersonMotor::beginJump() {
    // Everything is tested before stamina is taken, so a refused jump costs nothing.
    if (!body_ || dead_ || lockMovement || !isGrounded || isJumping || actionInProgress()) return false;
    if (currentStamina < jumpStamina) return false;
    spendStamina(jumpStamina);
    isJumping = true;
    // Cleared here so that a physics step before the next checkGround() already treats the hero as
    // airborne.
    isGrounded = false;
    isCrouching = false;
    jumpCounter_ = jumpTimer;
    highestAirborneY_ = feetPosition().y;
    glm::vec3 v = body_->velocity();
    // Take-off speed that just reaches jumpHeight, from v² = 2gh: gravity 9.81 and 1.5 m give
    // about 5.4 m/s. The horizontal speed is kept.
    v.y = std::sqrt(2.0f * gravityMagnitude() * jumpHeight);
    body_->setVelocity(v);
    return true;
}

bool ThirdPersonMotor::beginRoll() {
    if (!body_ || dead_ || lockMovement || !isGrounded || isJumping || actionInProgress()) return false;
    if (currentStamina < rollStamina) return false;
    spendStamina(rollStamina);
    isRolling = true;
    isSprinting = false;
    rollCounter_ = rollDuration;
    // The direction is fixed for the whole roll: the wanted travel if there is any, otherwise the
    // facing. The 0.01 test also keeps normalize() away from a zero vector.
    const glm::vec3 wanted = flat(moveDirection_);
    rollDirection_ = glm::length(wanted) > 0.01f ? glm::normalize(wanted) : glm::normalize(flat(transform().forward()));
    // The roll turns the hero at once: no turning happens during it.
    transform().setRotation(glm::angleAxis(std::atan2(rollDirection_.x, rollDirection_.z), kUp));
    return true;
}

void ThirdPersonMotor::controlJumpBehaviour() {
    const float dt = frameTime();
    // Reaching zero does not end the jump, it only lets checkGround() count ground again; land()
    // clears isJumping.
    if (isJumping) jumpCounter_ = std::max(0.0f, jumpCounter_ - dt);
    if (isRolling) {
        rollCounter_ -= dt;
        if (rollCounter_ <= 0.0f) isRolling = false;
    }
    if (isHardLanding) {
        hardLandingCounter_ -= dt;
        if (hardLandingCounter_ <= 0.0f) isHardLanding = false;
    }
}

// Locomotion ----------------------------------------------------------------

void ThirdPersonMotor::updateMoveDirection(const engine::Transform* view) {
    glm::vec3 forward = view ? flat(view->forward()) : glm::vec3(0.0f, 0.0f, 1.0f);
    // A camera looking straight down has no forward on the ground plane, so its up vector gives
    // the heading instead.
    if (glm::length(forward) < 1e-4f) forward = view ? flat(view->up()) : glm::vec3(0.0f, 0.0f, 1.0f);
    forward = glm::normalize(forward);
    // Left-handed: right is up × forward.
    const glm::vec3 right = glm::cross(kUp, forward);
    viewForward_ = forward;
    glm::vec3 wanted = forward * input.y + right * input.x;
    const float length = glm::length(wanted);
    // Diagonal input (1, 1) has length 1.41 and is cut to 1, so diagonals are no faster.
    moveDirection_ = length > 1.0f ? wanted / length : wanted;
}

// Continuous at the joins: with the defaults 0.5 gives 2, 0.75 gives 3.25 and 1 gives 4.5.
// Anything above 1 is the sprint value 1.5 set by controlLocomotion().
float ThirdPersonMotor::targetSpeed() const {
    if (isStrafing) return std::min(inputMagnitude, 1.0f) * strafeSpeed;
    if (inputMagnitude <= 0.5f) return inputMagnitude * 2.0f * walkSpeed;
    if (inputMagnitude <= 1.0f) return walkSpeed + (inputMagnitude - 0.5f) * 2.0f * (runningSpeed - walkSpeed);
    return sprintSpeed;
}

void ThirdPersonMotor::controlLocomotion() {
    const bool locked = lockMovement || dead_ || actionInProgress();
    float magnitude = locked ? 0.0f : std::min(glm::length(input), 1.0f);
    if (isCrouching) magnitude = std::min(magnitude, 0.5f);
    if (isSprinting && magnitude > 0.0f && !isCrouching && !isStrafing) magnitude = 1.5f;
    inputMagnitude = magnitude;

    // lockMovement is not tested here, so a strafing hero held in place still turns with the view.
    if (lockRotation || dead_ || actionInProgress()) return;
    if (isStrafing) {
        faceDirection(viewForward_, frameTime());
    } else if (inputMagnitude > 0.0f && glm::length(moveDirection_) > 1e-3f) {
        faceDirection(moveDirection_, frameTime());
    }
}

void ThirdPersonMotor::faceDirection(const glm::vec3& direction, float dt) {
    const glm::vec3 wanted = flat(direction);
    if (glm::length(wanted) < 1e-4f) return;
    const float targetYaw = glm::degrees(std::atan2(wanted.x, wanted.z));
    const glm::vec3 facing = flat(transform().forward());
    const float currentYaw = glm::degrees(std::atan2(facing.x, facing.z));
    // Wraps the difference into -180..180 so the hero turns the short way: from -170 to 170 the
    // raw 340 becomes -20. At 540 deg/s a frame of 1/60 s then covers 9 of it.
    float delta = std::remainder(targetYaw - currentYaw, 360.0f);
    const float step = rotationSpeed * dt;
    delta = std::clamp(delta, -step, step);
    if (std::abs(delta) < 1e-4f) return;
    transform().setRotation(glm::angleAxis(glm::radians(currentYaw + delta), kUp));
}

// Physics -------------------------------------------------------------------

void ThirdPersonMotor::physicsStep() {
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime);
    integrateMovement(dt);
    onPhysicsStep();
}

void ThirdPersonMotor::integrateMovement(float dt) {
    if (!body_ || body_->isKinematic) return;
    glm::vec3 v = body_->velocity();
    // A roll takes its full speed at once, without easing, and is tested before the ground so that
    // it also holds over an edge.
    if (isRolling) {
        groundVelocity_ = rollDirection_ * rollSpeed;
        v.x = groundVelocity_.x;
        v.z = groundVelocity_.z;
    } else if (isGrounded) {
        const bool still = lockMovement || dead_ || actionInProgress();
        const glm::vec3 wanted = still ? glm::vec3(0.0f) : flat(moveDirection_) * targetSpeed();
        // The wanted speed is eased here, not read back from the body, so
        // that ground friction does not eat into it step after step.
        groundVelocity_ += (wanted - groundVelocity_) * response(kGroundResponse, dt);
        v.x = groundVelocity_.x;
        v.z = groundVelocity_.z;
    } else {
        // In the air this follows the body, so that easing after a landing starts from the real
        // speed and not from an old ground value.
        groundVelocity_ = flat(v);
    }
    applyExtraGravity(v, dt);
    body_->setVelocity(v);
}

// Acts on the way down only, which leaves the height reached by beginJump() unchanged.
void ThirdPersonMotor::applyExtraGravity(glm::vec3& velocity, float dt) const {
    if (isGrounded || velocity.y >= 0.0f || suppressExtraGravity()) return;
    velocity.y -= extraGravity * dt;
}

void ThirdPersonMotor::airControl() {
    if (suppressAirControl() || isGrounded || !body_ || body_->isKinematic || dead_) return;
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime);
    glm::vec3 v = body_->velocity();
    // Under lockMovement the target is the present velocity, so the hero coasts on instead of
    // stopping in mid-air.
    const glm::vec3 wanted = lockMovement ? flat(v) : moveDirection_ * airSpeed;
    const glm::vec3 now = flat(v);
    const glm::vec3 next = now + (wanted - now) * response(airSmooth, dt);
    v.x = next.x;
    v.z = next.z;
    body_->setVelocity(v);
}

// Registration --------------------------------------------------------------

void ThirdPersonMotor::bind(engine::Binder<ThirdPersonMotor>& binder) {
    // The strings are the registered names and need not match the members. Run-time state such as
    // isGrounded is left out.
    binder.field("maxHealth", &ThirdPersonMotor::maxHealth)
        .field("currentHealth", &ThirdPersonMotor::currentHealth)
        .field("healthRecovery", &ThirdPersonMotor::healthRecoveryRate)
        .field("healthRecoveryDelay", &ThirdPersonMotor::healthRecoveryDelay)
        .field("maxStamina", &ThirdPersonMotor::maxStamina)
        .field("currentStamina", &ThirdPersonMotor::currentStamina)
        .field("staminaRecovery", &ThirdPersonMotor::staminaRecoveryRate)
        .field("staminaRecoveryDelay", &ThirdPersonMotor::staminaRecoveryDelay)
        .field("sprintStamina", &ThirdPersonMotor::sprintStamina)
        .field("jumpStamina", &ThirdPersonMotor::jumpStamina)
        .field("rollStamina", &ThirdPersonMotor::rollStamina)
        .field("attackStamina", &ThirdPersonMotor::attackStamina)
        .field("walkSpeed", &ThirdPersonMotor::walkSpeed)
        .field("runningSpeed", &ThirdPersonMotor::runningSpeed)
        .field("sprintSpeed", &ThirdPersonMotor::sprintSpeed)
        .field("strafeSpeed", &ThirdPersonMotor::strafeSpeed)
        .field("rotationSpeed", &ThirdPersonMotor::rotationSpeed)
        .field("jumpHeight", &ThirdPersonMotor::jumpHeight)
        .field("jumpTimer", &ThirdPersonMotor::jumpTimer)
        .field("airSpeed", &ThirdPersonMotor::airSpeed)
        .field("airSmooth", &ThirdPersonMotor::airSmooth)
        .field("extraGravity", &ThirdPersonMotor::extraGravity)
        .field("groundMinDistance", &ThirdPersonMotor::groundMinDistance)
        .field("groundMaxDistance", &ThirdPersonMotor::groundMaxDistance)
        .field("slopeLimit", &ThirdPersonMotor::slopeLimit)
        .field("hardLandingHeight", &ThirdPersonMotor::hardLandingHeight)
        .field("hardLandingDuration", &ThirdPersonMotor::hardLandingDuration)
        .field("rollSpeed", &ThirdPersonMotor::rollSpeed)
        .field("rollDuration", &ThirdPersonMotor::rollDuration)
        .field("crouchHeightFactor", &ThirdPersonMotor::crouchHeightFactor)
        .field("ladderRadiusFactor", &ThirdPersonMotor::ladderRadiusFactor)
        .field("groundLayers", &ThirdPersonMotor::groundLayers)
        .field("isStrafing", &ThirdPersonMotor::isStrafing)
        .field("lockMovement", &ThirdPersonMotor::lockMovement)
        .field("lockRotation", &ThirdPersonMotor::lockRotation)
        .field("lockInput", &ThirdPersonMotor::lockInput)
        .method("takeDamage", &ThirdPersonMotor::takeDamage)
        .method("heal", &ThirdPersonMotor::heal);
}

}  // namespace kits
