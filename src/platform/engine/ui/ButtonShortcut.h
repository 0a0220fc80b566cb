#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputSystem;

// Clicks the Button on its object when `shortcut` (a key or a gamepad
// button) is pressed, so that keyboards and pads reach on-screen buttons.
// As a tap at its centre would: only while it is shown and nothing (a menu
// over the HUD) covers it; and not in the frame it came on, so one press
// that swaps two buttons sharing a key clicks only the first.
class ButtonShortcut : public Component {
public:
    static void bind(engine::Binder<ButtonShortcut>& binder);

    InputBinding shortcut;

protected:
    void onEnable() override;
    void update() override;

private:
    bool uncovered() const;

    InputSystem* input_ = nullptr;
    std::uint64_t enabledInFrame_ = 0;
};

}  // namespace engine
