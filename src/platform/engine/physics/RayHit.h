#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

// The nearest hit of a ray or sweep. `distance` is how far the ray (or the
// swept sphere's centre) travelled.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
