#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/input/InputSystem.h"

namespace kits {

// One movement axis: two pairs of keys (negative, positive) and a gamepad
// axis. The strongest of them wins, -1..1.
struct AxisBinding {
    std::string negativeKey;
    std::string positiveKey;
    std::string negativeAltKey;
    std::string positiveAltKey;
    std::string gamepadAxis;

    float value(const engine::InputSystem& input) const;
};

}  // namespace kits

// In content files: {"negative": "a", "positive": "d", "altNegative": "left",
// "altPositive": "right", "axis": "left x"}; absent keys keep the default.
template <>
struct engine::FieldTraits<kits::AxisBinding> {
    static void read(kits::AxisBinding& out, const Json& v, FieldContext& ctx);
    static void write(const kits::AxisBinding& value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};
