#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace kits {

// A part that spins for ever (a fan, a radar dish, a drill) about an axis of
// its own object. Switched off by disabling the component.
class RotatingPart : public engine::Component {
public:
    static void bind(engine::Binder<RotatingPart>& binder);

    float speed = 90.0f;             // deg/s
    glm::vec3 axis{0.0f, 1.0f, 0.0f};  // local

protected:
    void start() override;
    void update() override;

private:
    bool axisWarned_ = false;
};

// Switches every RotatingPart on `root` and its children, active or not.
void setRotatingPartsEnabled(engine::GameObject& root, bool enabled);

}  // namespace kits
