/*
 * Passes the fly, climb and dive bindings on to the FlyingController found on the same object,
 * from the kit's hooks after jump input and after air control; without that component both hooks
 * do nothing.
 */
#include "hero/FlyingInput.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "hero/FlyingController.h"

namespace hero {

FlyingController* FlyingInput::flyer() { return getComponent<FlyingController>(); }

void FlyingInput::FlyInput() {
    FlyingController* controller = flyer();
    if (!controller) return;
    const engine::InputSystem& input = engine::ensureInput(world());
    if (flyInput.pressed(input)) controller->Fly();
    // Climb is tested first, so holding both keys sends 1, not -1. With neither held 0 is still
    // sent, so letting go reaches the controller too.
    if (flyUpInput.held(input)) {
        controller->ChangeFlyDirection(1);
    } else if (flyDownInput.held(input)) {
        controller->ChangeFlyDirection(-1);
    } else {
        controller->ChangeFlyDirection(0);
    }
}

void FlyingInput::afterAirControl() {
    if (FlyingController* controller = flyer())
        controller->FlyAirControl(static_cast<float>(engine::Time::fixedDeltaTime));
}

void FlyingInput::bind(engine::Binder<FlyingInput>& binder) {
    binder.base<ThirdPersonInput>()
        .field("flyInput", &FlyingInput::flyInput)
        .field("flyUpInput", &FlyingInput::flyUpInput)
        .field("flyDownInput", &FlyingInput::flyDownInput);
}

}  // namespace hero
