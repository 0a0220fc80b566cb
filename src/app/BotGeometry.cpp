/*
 * Turns world positions into the ground-plane numbers a bot steers by: distances, stick and
 * steering directions, and how far a collider reaches. Height is dropped by flat before distances
 * and angles are taken, so a point straight overhead is no distance away. Directions are split
 * along forward and right, and a wanted direction too short to have an angle gives zero input.
 */
#include "app/BotGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace game {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float largestScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Half the widest horizontal span of the shape, in its object's units.
float shapeRadius(const engine::Collider& collider) {
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) return sphere->radius;
    // Half the diagonal, since the box may be turned any way about y: a 6 by 8 base gives 0.5 * 10
    // = 5.
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider))
        return 0.5f * glm::length(glm::vec2(box->size.x, box->size.z));
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider))
        return capsule->direction == 1 ? capsule->radius : std::max(capsule->radius, 0.5f * capsule->height);
    return 0.0f;
}
}  // namespace

// With forward +z, a target 10 degrees toward +x and a full lock of 25 give 0.4; from 25 degrees
// on the result stays at 1. Neither vector needs unit length, as both arguments of atan2 grow by
// the same factor.
float steerToward(const glm::vec3& forward, const glm::vec3& toward, float fullLockDegrees) {
    const glm::vec3 f = flat(forward);
    const glm::vec3 t = flat(toward);
    if (glm::length(f) < 1e-4f || glm::length(t) < 1e-4f) return 0.0f;
    // Left-handed world: right is up x forward.
    const float right = std::atan2(glm::dot(t, glm::cross(kUp, f)), glm::dot(t, f));
    return std::clamp(glm::degrees(right) / fullLockDegrees, -1.0f, 1.0f);
}

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(flat(b - a)); }

glm::vec2 stickToward(const glm::vec3& worldDirection, const engine::Transform* view) {
    const glm::vec3 wanted = flat(worldDirection);
    if (glm::length(wanted) < 1e-4f) return glm::vec2(0.0f);
    glm::vec3 forward = view ? flat(view->forward()) : glm::vec3(0.0f, 0.0f, 1.0f);
    // A camera looking straight down has no flat forward, so its up vector stands in.
    if (glm::length(forward) < 1e-4f) forward = view ? flat(view->up()) : glm::vec3(0.0f, 0.0f, 1.0f);
    forward = glm::normalize(forward);
    // Left-handed world: right is up x forward.
    const glm::vec3 right = glm::cross(kUp, forward);
    const glm::vec3 d = glm::normalize(wanted);
    return {glm::dot(d, right), glm::dot(d, forward)};
}

float flatReach(const engine::Collider& collider, const glm::vec3& origin) {
    const glm::mat4 toWorld = collider.gameObject().transform().localToWorldMatrix();
    const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(collider.center, 1.0f));
    return flatDistance(origin, centre) + shapeRadius(collider) * largestScale(toWorld);
}

}  // namespace game
