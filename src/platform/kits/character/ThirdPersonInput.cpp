/*
 * Turns keys, gamepad and on-screen stick into calls on the ThirdPersonController of the same
 * object. Each late update sends the movement first, then the toggles, the jump, the roll and the
 * attacks, unless input is locked, the character is dead or time is stopped. Air control runs
 * apart from this, in the fixed update. The on-screen stick and the camera may appear later than
 * this component, so they are looked for again until both are found.
 */
#include "kits/character/ThirdPersonInput.h"

#include <glm/glm.hpp>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/VirtualJoystick.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/character/ThirdPersonController.h"

namespace kits {

void ThirdPersonInput::awake() {
    input_ = &engine::ensureInput(world());
    // Without a controller the component stays idle: inputAllowed() and fixedUpdate() both test
    // for it.
    controller_ = getComponent<ThirdPersonController>();
    if (!controller_) world().log().error("Character: [" + gameObject().name() + "] no ThirdPersonController");
}

void ThirdPersonInput::start() { relookIfMissing(); }

bool ThirdPersonInput::inputAllowed() const {
    // The controller is tested first because the checks after it go through the pointer.
    return controller_ && !controller_->lockInput && !controller_->isDead() && world().timeScale() != 0.0;
}

void ThirdPersonInput::relookIfMissing() {
    if (joystick_ && cameraObject) return;
    const double now = world().time().unscaledTime;
    // A negative time means no search has run yet. Waiting between searches spares the world a
    // lookup every frame when a scene has no such stick or camera.
    if (lastLook_ >= 0.0 && now - lastLook_ < kRelookSeconds) return;
    lastLook_ = now;
    if (!joystick_) {
        engine::GameObject* stick = world().findWithTag(joystickTag);
        joystick_ = stick ? stick->getComponent<engine::VirtualJoystick>() : nullptr;
    }
    // A camera that is already set, from a scene file for instance, is kept; the search just fills
    // the gap.
    if (!cameraObject) {
        auto* camera = world().findObjectOfType<ThirdPersonCamera>();
        if (camera) cameraObject = &camera->gameObject();
    }
}

void ThirdPersonInput::lateUpdate() {
    if (!inputAllowed()) return;
    relookIfMissing();
    moveInput();
    toggleInput();
    jumpInput();
    afterJumpInput();
    rollInput();
    attackInput();
}

void ThirdPersonInput::fixedUpdate() {
    if (!controller_) return;
    // Does not ask inputAllowed(), so it goes on in the air while input is locked.
    controller_->airControl();
    afterAirControl();
}

void ThirdPersonInput::moveInput() {
    glm::vec2 v{horizontalInput.value(*input_), verticalInput.value(*input_)};
    if (joystick_) {
        const glm::vec2 stick = joystick_->value();
        // The longer vector wins whole; keys and stick are never mixed.
        if (glm::length(stick) > glm::length(v)) v = stick;
    }
    const float length = glm::length(v);
    // Keeps diagonals from being faster: two keys give (1, 1), which becomes about (0.71, 0.71).
    // Shorter vectors stay as they are, so a half-pushed stick still means half.
    controller_->input = length > 1.0f ? v / length : v;
    controller_->updateMoveDirection(cameraObject ? &cameraObject->transform() : nullptr);
}

void ThirdPersonInput::toggleInput() {
    // Sprint lasts while the button is held, so both edges are sent; crouch and strafe switch over
    // on each press.
    if (sprintInput.pressed(*input_)) controller_->sprint(true);
    if (sprintInput.released(*input_)) controller_->sprint(false);
    if (crouchInput.pressed(*input_)) controller_->crouch();
    if (strafeInput.pressed(*input_)) controller_->strafe();
}

void ThirdPersonInput::jumpInput() {
    if (jumpButton.pressed(*input_)) controller_->jump();
}

void ThirdPersonInput::rollInput() {
    if (rollButton.pressed(*input_)) controller_->roll();
}

void ThirdPersonInput::attackInput() {
    // Sent on the press alone, so each blow of a combo needs its own press.
    if (weakAttackInput.pressed(*input_)) controller_->lightAttack();
    if (strongAttackInput.pressed(*input_)) controller_->strongAttack();
}

void ThirdPersonInput::bind(engine::Binder<ThirdPersonInput>& binder) {
    // The content names "jumpInput" and "rollInput" belong to jumpButton and rollButton, as
    // jumpInput and rollInput are methods here.
    binder.field("horizontalInput", &ThirdPersonInput::horizontalInput)
        .field("verticalInput", &ThirdPersonInput::verticalInput)
        .field("joystickTag", &ThirdPersonInput::joystickTag)
        .field("jumpInput", &ThirdPersonInput::jumpButton)
        .field("sprintInput", &ThirdPersonInput::sprintInput)
        .field("crouchInput", &ThirdPersonInput::crouchInput)
        .field("rollInput", &ThirdPersonInput::rollButton)
        .field("strafeInput", &ThirdPersonInput::strafeInput)
        .field("weakAttackInput", &ThirdPersonInput::weakAttackInput)
        .field("strongAttackInput", &ThirdPersonInput::strongAttackInput)
        .field("cameraObject", &ThirdPersonInput::cameraObject);
}

}  // namespace kits
