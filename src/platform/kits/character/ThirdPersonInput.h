#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"
#include "engine/input/InputBinding.h"
#include "kits/character/AxisBinding.h"
#include "kits/character/ThirdPersonController.h"

namespace engine {
class TypeRegistry;
class VirtualJoystick;
}  // namespace engine

namespace kits {

// Reads the player's devices after all updates and drives the controller on
// the same object. Movement is relative to the camera object (by default the
// one carrying a ThirdPersonCamera). The camera reads its own orbit input.
class ThirdPersonInput : public engine::Component {
public:
    static void bind(engine::Binder<ThirdPersonInput>& binder);

    AxisBinding horizontalInput{"a", "d", "left", "right", "left x"};
    AxisBinding verticalInput{"s", "w", "down", "up", "left y"};
    std::string joystickTag = "joy1";
    // Registered as "jumpInput" and "rollInput": the steps have those names.
    engine::InputBinding jumpButton{"space", "a", "Jump"};
    engine::InputBinding sprintInput{"left shift", "left shoulder", "Sprint"};
    engine::InputBinding crouchInput{"c", "b", "Crouch"};
    engine::InputBinding rollButton{"q", "x", "Roll"};
    engine::InputBinding strafeInput{"tab", "right shoulder", "Strafe"};
    engine::InputBinding weakAttackInput{"e", "y", "Attack"};
    engine::InputBinding strongAttackInput{"r", "right stick", "StrongAttack"};
    engine::Ref<engine::GameObject> cameraObject;

    // How often a missing joystick or camera is looked for again.
    static constexpr double kRelookSeconds = 0.5;

    ThirdPersonController* controller() const { return controller_.get(); }

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void fixedUpdate() override;

    // The steps of one frame's input, in order (afterJumpInput between
    // jumpInput and rollInput).
    virtual void moveInput();
    // Sprint (held), crouch and strafe (toggles).
    virtual void toggleInput();
    virtual void jumpInput();
    virtual void rollInput();
    virtual void attackInput();

    // Hooks.
    virtual void afterJumpInput() {}
    virtual void afterAirControl() {}

    engine::InputSystem& devices() const { return *input_; }

private:
    bool inputAllowed() const;
    void relookIfMissing();

    engine::Ref<ThirdPersonController> controller_;
    engine::Ref<engine::VirtualJoystick> joystick_;
    engine::InputSystem* input_ = nullptr;
    double lastLook_ = -1.0;
};

}  // namespace kits
