/*
 * Answers held, pressed and released for one action by asking the InputSystem about its keyboard,
 * gamepad and on-screen names in turn. One match is enough, and an unbound (empty) name matches
 * nothing, because InputSystem::find gives no button for it.
 */
#include "engine/input/InputBinding.h"

namespace engine {

bool InputBinding::held(const InputSystem& input) const {
    return input.held(InputDevice::Keyboard, key) || input.held(InputDevice::Gamepad, joystickButton) ||
           input.held(InputDevice::Screen, screenButton);
}

bool InputBinding::pressed(const InputSystem& input) const {
    return input.pressed(InputDevice::Keyboard, key) || input.pressed(InputDevice::Gamepad, joystickButton) ||
           input.pressed(InputDevice::Screen, screenButton);
}

bool InputBinding::released(const InputSystem& input) const {
    return input.released(InputDevice::Keyboard, key) || input.released(InputDevice::Gamepad, joystickButton) ||
           input.released(InputDevice::Screen, screenButton);
}

}  // namespace engine
