/*
 * Holds a stick position inside the unit circle: setValue limits the vector and moves the handle,
 * value filters what readers get, and disabling recentres both.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VirtualJoystick::setValue(const glm::vec2& v) {
    const float length = glm::length(v);
    // Scaling by length keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    value_ = length > 1.0f ? v / length : v;
    if (handle) handle->anchoredPosition = value_ * radius();
}

glm::vec2 VirtualJoystick::value() const {
    // The dead zone applies to readers only; the handle still shows small deflections.
    if (!isActiveAndEnabled() || glm::length(value_) < deadZone) return glm::vec2(0.0f);
    return value_;
}

void VirtualJoystick::onDisable() {
    value_ = glm::vec2(0.0f);
    if (handle) handle->anchoredPosition = glm::vec2(0.0f);
}

float VirtualJoystick::radius() const {
    const auto* rectTransform = getComponent<RectTransform>();
    if (!rectTransform) return 0.0f;
    const glm::vec2 size = rectTransform->rect().size();
    return std::max(0.0f, std::min(size.x, size.y) * 0.5f);
}

void VirtualJoystick::bind(engine::Binder<VirtualJoystick>& binder) {
    binder.field("deadZone", &VirtualJoystick::deadZone).field("handle", &VirtualJoystick::handle);
}

}  // namespace engine
