#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// An on-screen stick. The UI sets its value from touches or the mouse
// (-1..1 on each axis, +Y up); readers take value() while it is active.
class VirtualJoystick : public Component {
public:
    float deadZone = 0.1f;

    void setValue(const glm::vec2& v);
    glm::vec2 value() const;

protected:
    void onDisable() override { value_ = glm::vec2(0.0f); }

private:
    glm::vec2 value_{0.0f};
};

void registerVirtualJoystick(TypeRegistry& types);

}  // namespace engine
