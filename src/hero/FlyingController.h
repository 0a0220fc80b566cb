#pragma once

#include "engine/core/Trackable.h"
#include "kits/character/ThirdPersonController.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace hero {

// The hero's player character: the kit's third-person controller with
// flying added at the kit's hooks, and the pending health pickup.
class FlyingController : public kits::ThirdPersonController {
public:
    static void bind(engine::Binder<FlyingController>& binder);

    // Motor settings and state of flight.
    float flyStaminaIdle = 0.0f;
    float flyStaminaMove = 10.0f;
    float flyForward = 12.0f;
    float flyUpDownForce = 30.0f;
    float flyForceLerp = 3.0f;
    float flyColliderRadius = 0.5f;

    // On-screen buttons that follow the hero between ground and air.
    engine::Ref<engine::GameObject> Fly_button;
    engine::Ref<engine::GameObject> Fly_buttons_Up;
    engine::Ref<engine::GameObject> Fly_buttons_Down;
    engine::Ref<engine::GameObject> mobile_inputs;
    engine::Ref<engine::GameObject> power1;
    engine::Ref<engine::GameObject> power2;
    engine::Ref<engine::GameObject> car_button;

    // Run-time state, not scene fields.
    int flyUpDownChange = 0;
    int lastFlyUpDownChange = 0;
    bool flyDirectionChanged = false;
    bool isFlying = false;

    static constexpr float kMovingInput = 0.1f;
    static constexpr double kFlightRecoveryDelay = 0.5;
    static constexpr float kAirControlRate = 4.0f;
    // The flying capsule's height over its diameter.
    static constexpr float kSphereLength = 1.01f;

    void Fly();
    void ChangeFlyDirection(int direction);
    void ControlFlyBehaviour();
    void FlyAirControl(float stepTime);

protected:
    void update() override;
    void onStaminaCheck() override;
    void afterJumpBehaviour() override;
    bool customCapsuleShape() override;
    bool suppressAirControl() const override { return isFlying; }
    // A flying giant strikes in the air too (at the drones that meet it there).
    bool canBeginAttack() const override { return isFlying || ThirdPersonController::canBeginAttack(); }
    bool suppressExtraGravity() const override { return isFlying; }
    void onPhysicsStep() override;

private:
    void stopFlying();
    void setFlyingParameter(bool flying);
    void updateButtons();
    // A fly button's picture and the label on it, which come and go together.
    struct ButtonArt {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> label;
    };
    void setImage(ButtonArt& kept, const engine::Ref<engine::GameObject>& object, bool on);
    void setClickable(engine::Ref<engine::Button>& kept, const engine::Ref<engine::GameObject>& object, bool on);

    // The buttons' parts, kept once found: the physics step sets them.
    ButtonArt flyArt_;
    ButtonArt flyUpArt_;
    ButtonArt flyDownArt_;
    engine::Ref<engine::Button> carClick_;
    engine::Ref<engine::Button> power1Click_;
    engine::Ref<engine::Button> power2Click_;
};

}  // namespace hero
