/*
 * Spins the wheel objects from the ground the vehicle covered since the previous late update, with
 * last_ carrying the position between frames.
 */
#include "kits/vehicle/RollingWheels.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace kits {

void RollingWheels::start() { last_ = transform().position(); }

// Moved while switched off: the wheels take up from where it is now.
void RollingWheels::onEnable() { last_ = transform().position(); }

void RollingWheels::lateUpdate() {
    const glm::vec3 now = transform().position();
    // Distance along forward over radius gives radians: 0.2 m at radius 0.4 is 0.5 rad, and
    // reversing gives a negative turn.
    const float rolled = glm::dot(now - last_, transform().forward()) / radius;
    last_ = now;
    if (rolled == 0.0f) return;
    const glm::quat turn = glm::angleAxis(rolled, glm::vec3(1.0f, 0.0f, 0.0f));
    // Multiplying on the right turns each wheel about its own x axis; normalizing stops rounding
    // from building up over many frames.
    for (const engine::Ref<engine::GameObject>& wheel : wheels) {
        if (engine::GameObject* w = wheel.get())
            w->transform().setLocalRotation(glm::normalize(w->transform().localRotation() * turn));
    }
}

namespace {
std::string checkRolling(const RollingWheels& r) { return r.radius > 0.0f ? std::string() : "radius must be above 0"; }
}  // namespace

void RollingWheels::bind(engine::Binder<RollingWheels>& binder) {
    binder.field("wheels", &RollingWheels::wheels).field("radius", &RollingWheels::radius).validate(checkRolling);
}

}  // namespace kits
