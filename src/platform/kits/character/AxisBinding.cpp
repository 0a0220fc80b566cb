/*
 * Reduces two key pairs and an optional gamepad axis to one value, keeping whichever is furthest
 * from zero.
 */
#include "kits/character/AxisBinding.h"

#include <cmath>

namespace kits {

namespace {

float keyPair(const engine::InputSystem& input, const std::string& negative, const std::string& positive) {
    const bool down = input.held(engine::InputDevice::Keyboard, negative);
    const bool up = input.held(engine::InputDevice::Keyboard, positive);
    // Holding both keys of a pair cancels to 0.
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
}

// A tie keeps the first argument, so a full key press beats an equal and opposite stick.
float strongest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }
}  // namespace

float AxisBinding::value(const engine::InputSystem& input) const {
    float v = keyPair(input, negativeKey, positiveKey);
    v = strongest(v, keyPair(input, negativeAltKey, positiveAltKey));
    if (!gamepadAxis.empty()) v = strongest(v, input.axis(gamepadAxis));
    return v;
}

}  // namespace kits
