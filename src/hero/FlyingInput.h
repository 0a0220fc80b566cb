#pragma once

#include "engine/input/InputBinding.h"
#include "kits/character/ThirdPersonInput.h"

namespace hero {

class FlyingController;

// The hero's input: the kit's bindings plus fly, climb and dive.
class FlyingInput : public kits::ThirdPersonInput {
public:
    static void bind(engine::Binder<FlyingInput>& binder);

    engine::InputBinding flyInput{"x", "x", "X"};
    engine::InputBinding flyUpInput{"space", "x", "X"};
    engine::InputBinding flyDownInput{"left shift", "x", "X"};

    void FlyInput();

protected:
    void afterJumpInput() override { FlyInput(); }
    void afterAirControl() override;

private:
    FlyingController* flyer();
};

}  // namespace hero
