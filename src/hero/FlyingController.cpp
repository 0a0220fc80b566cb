/*
 * Adds stamina-limited flight to the third-person controller. Fly toggles it and
 * ChangeFlyDirection records the wish to climb or sink; the other methods read isFlying to steer,
 * drain stamina, reshape the capsule and switch the buttons. Flight ends through stopFlying,
 * whether by a second call of Fly, by landing or by running out of stamina.
 */
#include "hero/FlyingController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/vGameController.h"
#include "mission/Increase_Health.h"

namespace hero {

namespace {
// The clamp keeps a long frame from overshooting: from 10 to 0 with t = 1.5 gives 0, not -5.
float lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// The component of `object`, looked up again only once the kept one reads missing.
template <class C>
C* keptComponent(engine::Ref<C>& kept, const engine::Ref<engine::GameObject>& object) {
    // An object without a C is searched again on each call. An unset object gives null, which the
    // callers skip.
    if (!kept && object) kept = object->getComponent<C>();
    return kept.get();
}
}  // namespace

void FlyingController::update() {
    kits::ThirdPersonController::update();
    mission::Increase_Health::consumePending(*this);
}

void FlyingController::setFlyingParameter(bool flying) {
    if (auto* animator = gameObject().getComponentInChildren<engine::Animator>()) animator->setBool("IsFlying", flying);
}

// Gravity has to come back here, since ControlFlyBehaviour switches it off during flight and the
// hero would otherwise keep hovering.
void FlyingController::stopFlying() {
    isFlying = false;
    setFlyingParameter(false);
    if (auto* body = rigidbody()) body->useGravity = true;
}

void FlyingController::Fly() {
    if (isFlying) {
        stopFlying();
        return;
    }
    auto* animator = gameObject().getComponentInChildren<engine::Animator>();
    // Only the take-off waits for a blend to finish; stopping, handled above, is possible at any
    // time.
    if (animator && animator->isBlendingOnBaseLayer()) return;
    // Flight starts only in the air, and only with more stamina than one second of moving flight
    // costs: at a rate of 10, a stamina of exactly 10 is refused.
    if (isCrouching || actionInProgress() || isGrounded || !(currentStamina > flyStaminaMove)) return;
    isFlying = true;
    isJumping = false;
    setFlyingParameter(true);
}

// Takes a positive number for up, a negative one for down and 0 for release. From rest, a first
// call with 1 keeps the old direction 0 as the last one and raises the flag; further calls with 1
// while held change nothing, and 0 lowers the flag for the next press.
void FlyingController::ChangeFlyDirection(int direction) {
    if (direction == 0) {
        flyDirectionChanged = false;
    } else if (lastFlyUpDownChange != direction && !flyDirectionChanged) {
        flyDirectionChanged = true;
        lastFlyUpDownChange = flyUpDownChange;
    }
    flyUpDownChange = direction;
}

void FlyingController::afterJumpBehaviour() { ControlFlyBehaviour(); }

void FlyingController::ControlFlyBehaviour() {
    if (!isFlying) return;
    if (currentStamina <= 0.0f) {
        // Empty stamina ends the flight only if the present state costs something, so with an idle
        // rate of 0 the hero can still hover, until it moves.
        const float rate = inputMagnitude >= kMovingInput || flyUpDownChange != 0 ? flyStaminaMove : flyStaminaIdle;
        if (rate > 0.0f) {
            stopFlying();
            return;
        }
    }
    if (isGrounded) {
        stopFlying();
        return;
    }
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    // Fly does not touch gravity; it is switched off here, on each pass while flying.
    body->useGravity = false;
    const float frameTime = static_cast<float>(world().time().deltaTime);
    glm::vec3 velocity = body->velocity();
    if (flyUpDownChange != 0)
        velocity += transform().up() * (flyUpDownChange > 0 ? flyUpDownForce : -flyUpDownForce) * frameTime;
    // Without a direction this brakes the climb or fall to a hover. While the last direction
    // differs from the held one it also works against the push, so the speed levels off near
    // flyUpDownForce / flyForceLerp: 20 and 4 give about 5.
    if ((flyUpDownChange == 0 && velocity.y != 0.0f) || lastFlyUpDownChange != flyUpDownChange)
        velocity.y = lerp(velocity.y, 0.0f, flyForceLerp * frameTime);
    body->setVelocity(velocity);
}

void FlyingController::FlyAirControl(float stepTime) {
    if (isGrounded || !isFlying) return;
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    const glm::vec3 forward = transform().forward();
    const glm::vec3 push = forward * flyForward * inputMagnitude;
    glm::vec3 velocity = body->velocity();
    const float t = kAirControlRate * stepTime;
    // Height stays out of the easing, as ControlFlyBehaviour governs it. With flyForward 10 and
    // half input, x and z are drawn towards a speed of 5 along forward.
    velocity = {lerp(velocity.x, push.x, t), velocity.y, lerp(velocity.z, push.z, t)};
    // Comes on top of the easing, so the speed settles above that target.
    velocity += forward * (flyForward * inputMagnitude) * stepTime;
    if (isStrafing) velocity += transform().right() * (flyForward * input.x) * stepTime;
    body->setVelocity(velocity);
}

void FlyingController::onStaminaCheck() {
    if (!isFlying) return;
    // Set again on each check in flight, so the recovery delay counts from the end of the flight.
    currentStaminaRecoveryDelay = kFlightRecoveryDelay;
    const float rate = inputMagnitude > kMovingInput || flyUpDownChange != 0 ? flyStaminaMove : flyStaminaIdle;
    // A rate of 6 over a frame of 0.02 s takes 0.12. The floor of 0 is the value at which
    // ControlFlyBehaviour ends the flight.
    currentStamina = std::max(0.0f, currentStamina - rate * static_cast<float>(world().time().deltaTime));
}

bool FlyingController::customCapsuleShape() {
    if (!isFlying) return false;
    if (auto* shape = capsule()) {
        // A height of the radius is a zero-length capsule, which the kit's
        // ground probe (it starts inside the collider) hits, landing the hero
        // as it takes off. Just over twice the radius is still a sphere to
        // play with, and puts the kit's feet (centre - height / 2) at its bottom.
        shape->setRadius(flyColliderRadius);
        shape->setHeight(2.0f * flyColliderRadius * kSphereLength);
    }
    // True for the whole flight, even when there was no capsule to change.
    return true;
}

void FlyingController::onPhysicsStep() { updateButtons(); }

void FlyingController::setImage(ButtonArt& kept, const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* image = keptComponent(kept.image, object)) image->setEnabled(on);
    if (auto* label = keptComponent(kept.label, object)) label->setEnabled(on);
}

void FlyingController::setClickable(engine::Ref<engine::Button>& kept, const engine::Ref<engine::GameObject>& object,
                                    bool on) {
    // The button stays visible and merely stops reacting, unlike the art that setImage hides.
    if (auto* button = keptComponent(kept, object)) button->interactable = on;
}

void FlyingController::updateButtons() {
    if (isGrounded) {
        setImage(flyUpArt_, Fly_buttons_Up, false);
        setImage(flyDownArt_, Fly_buttons_Down, false);
        setImage(flyArt_, Fly_button, false);
        // During a mission the touch controls are not brought back here, though leaving the ground
        // hides them in either case.
        if (!level::vGameController::Mission && mobile_inputs) mobile_inputs->setActive(true);
        setClickable(carClick_, car_button, true);
        setClickable(power1Click_, power1, true);
        setClickable(power2Click_, power2, true);
        return;
    }
    setClickable(carClick_, car_button, false);
    setClickable(power1Click_, power1, false);
    setClickable(power2Click_, power2, false);
    if (mobile_inputs) mobile_inputs->setActive(false);
    setImage(flyArt_, Fly_button, true);
    // The grounded branch above is what hides these two again.
    if (isFlying) {
        setImage(flyUpArt_, Fly_buttons_Up, true);
        setImage(flyDownArt_, Fly_buttons_Down, true);
    }
}

void FlyingController::bind(engine::Binder<FlyingController>& binder) {
    // Includes the kit's own bindings, so its fields are bound along with the flight ones.
    binder.base<ThirdPersonController>()
        .field("flyStaminaIdle", &FlyingController::flyStaminaIdle)
        .field("flyStaminaMove", &FlyingController::flyStaminaMove)
        .field("flyForward", &FlyingController::flyForward)
        .field("flyUpDownForce", &FlyingController::flyUpDownForce)
        .field("flyForceLerp", &FlyingController::flyForceLerp)
        .field("flyColliderRadius", &FlyingController::flyColliderRadius)
        .field("Fly_button", &FlyingController::Fly_button)
        .field("Fly_buttons_Up", &FlyingController::Fly_buttons_Up)
        .field("Fly_buttons_Down", &FlyingController::Fly_buttons_Down)
        .field("mobile_inputs", &FlyingController::mobile_inputs)
        .field("power1", &FlyingController::power1)
        .field("power2", &FlyingController::power2)
        .field("car_button", &FlyingController::car_button)
        .method("Fly", &FlyingController::Fly)
        .method("ChangeFlyDirection", &FlyingController::ChangeFlyDirection);
}

}  // namespace hero
