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

void FieldTraits<InputBinding>::read(InputBinding& out, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) ctx.fail("expected {\"key\", \"joystick\", \"screen\"}");
    for (const auto& [name, value] : v.items()) {
        std::string* target = name == "key"        ? &out.key
                              : name == "joystick" ? &out.joystickButton
                              : name == "screen"   ? &out.screenButton
                                                   : nullptr;
        if (!target) ctx.fail("unknown binding key \"" + name + "\" (expected key, joystick, screen)");
        if (!value.is_string()) ctx.fail("binding \"" + name + "\" must be a text");
        *target = value.get<std::string>();
    }
}

Json FieldTraits<InputBinding>::write(const InputBinding& value) {
    return {{"key", value.key}, {"joystick", value.joystickButton}, {"screen", value.screenButton}};
}

}  // namespace engine
