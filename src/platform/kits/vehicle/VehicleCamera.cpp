#include "kits/vehicle/VehicleCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace kits {

glm::vec3 VehicleCamera::desiredPosition(const engine::GameObject& car) {
    glm::vec3 flat = car.transform().forward();
    flat.y = 0.0f;
    // Pointing straight up or down the car has no heading: keep the last one.
    if (glm::length(flat) > 1e-3f) heading_ = glm::normalize(flat);
    return car.transform().position() - heading_ * distance + glm::vec3(0.0f, height, 0.0f);
}

void VehicleCamera::lateUpdate() {
    const engine::GameObject* car = target.get();
    if (!car) return;
    engine::Transform& self = transform();
    const glm::vec3 desired = desiredPosition(*car);
    const float dt = static_cast<float>(world().time().deltaTime);
    // Frame-rate independent easing: the same share of the gap closes per second.
    const float follow = snapNext_ || smooth <= 0.0f ? 1.0f : 1.0f - std::exp(-smooth * dt);
    snapNext_ = false;
    self.setPosition(glm::mix(self.position(), desired, follow));

    const glm::vec3 look = car->transform().position() - self.position();
    if (glm::length(look) > 1e-4f) self.setRotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

}  // namespace kits
