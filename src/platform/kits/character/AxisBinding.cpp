#include "kits/character/AxisBinding.h"

#include <cmath>

namespace kits {

namespace {

float keyPair(const engine::InputSystem& input, const std::string& negative, const std::string& positive) {
    const bool down = input.held(engine::InputDevice::Keyboard, negative);
    const bool up = input.held(engine::InputDevice::Keyboard, positive);
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
}

float strongest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

float AxisBinding::value(const engine::InputSystem& input) const {
    float v = keyPair(input, negativeKey, positiveKey);
    v = strongest(v, keyPair(input, negativeAltKey, positiveAltKey));
    if (!gamepadAxis.empty()) v = strongest(v, input.axis(gamepadAxis));
    return v;
}

}  // namespace kits

void engine::FieldTraits<kits::AxisBinding>::read(kits::AxisBinding& out, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) ctx.fail("expected {\"negative\", \"positive\", \"altNegative\", \"altPositive\", \"axis\"}");
    for (const auto& [name, value] : v.items()) {
        std::string* target = name == "negative"      ? &out.negativeKey
                              : name == "positive"    ? &out.positiveKey
                              : name == "altNegative" ? &out.negativeAltKey
                              : name == "altPositive" ? &out.positiveAltKey
                              : name == "axis"        ? &out.gamepadAxis
                                                      : nullptr;
        if (!target) ctx.fail("unknown axis key \"" + name + "\" (expected negative, positive, altNegative, altPositive, axis)");
        if (!value.is_string()) ctx.fail("axis key \"" + name + "\" must be a text");
        *target = value.get<std::string>();
    }
}

engine::Json engine::FieldTraits<kits::AxisBinding>::write(const kits::AxisBinding& value) {
    return {{"negative", value.negativeKey},
            {"positive", value.positiveKey},
            {"altNegative", value.negativeAltKey},
            {"altPositive", value.positiveAltKey},
            {"axis", value.gamepadAxis}};
}
