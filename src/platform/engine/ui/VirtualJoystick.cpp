#include "engine/ui/VirtualJoystick.h"

#include "engine/core/Reflection.h"

namespace engine {

void VirtualJoystick::setValue(const glm::vec2& v) {
    const float length = glm::length(v);
    value_ = length > 1.0f ? v / length : v;
}

glm::vec2 VirtualJoystick::value() const {
    if (!isActiveAndEnabled() || glm::length(value_) < deadZone) return glm::vec2(0.0f);
    return value_;
}

void registerVirtualJoystick(TypeRegistry& types) {
    types.add<VirtualJoystick>("VirtualJoystick").field("deadZone", &VirtualJoystick::deadZone);
}

}  // namespace engine
