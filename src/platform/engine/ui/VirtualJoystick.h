#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class RectTransform;
class TypeRegistry;

// An on-screen stick. The UI sets its value from touches or the mouse
// (-1..1 on each axis, +Y up); readers take value() while it is active.
// Dragging reads the pointer's offset from the centre of the stick's
// rectangle over radius(); the optional handle (anchored at that centre)
// follows the value.
class VirtualJoystick : public Component {
public:
    static void bind(engine::Binder<VirtualJoystick>& binder);

    float deadZone = 0.1f;
    Ref<RectTransform> handle;

    void setValue(const glm::vec2& v);
    glm::vec2 value() const;
    // Half the shorter side of its rectangle; 0 without one.
    float radius() const;

protected:
    void onDisable() override;

private:
    glm::vec2 value_{0.0f};
};

}  // namespace engine
