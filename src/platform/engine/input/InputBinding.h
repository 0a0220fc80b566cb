#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/input/InputSystem.h"

namespace engine {

// One action bound to three buttons: a keyboard key, a gamepad button and an
// on-screen button. Any of them may be empty.
struct InputBinding {
    std::string key;
    std::string joystickButton;
    std::string screenButton;

    bool held(const InputSystem& input) const;
    bool pressed(const InputSystem& input) const;
    bool released(const InputSystem& input) const;
};

// In content files: {"key": "space", "joystick": "a", "screen": "Jump"}.
template <>
struct FieldTraits<InputBinding> {
    static void read(InputBinding& out, const Json& v, FieldContext& ctx);
    static void write(const InputBinding& value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

}  // namespace engine
