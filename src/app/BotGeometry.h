#pragma once

#include <glm/glm.hpp>

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

// On the ground plane: y dropped.
glm::vec3 flat(const glm::vec3& v);
float flatDistance(const glm::vec3& a, const glm::vec3& b);

// The move stick (x right, y forward) that walks along `worldDirection` for a
// character that moves relative to `view` (its camera), as the kit's motor does.
glm::vec2 stickToward(const glm::vec3& worldDirection, const engine::Transform* view);

// The steering (-1 left to 1 right) that turns a car heading along `forward`
// toward `toward`, full lock from `fullLockDegrees` off on.
float steerToward(const glm::vec3& forward, const glm::vec3& toward, float fullLockDegrees);

// How far from `origin`, on the ground plane, the collider's shape reaches.
float flatReach(const engine::Collider& collider, const glm::vec3& origin);

}  // namespace game
