/*
 * Gives the physics code poses taken from transforms, hashes that reveal moves and new parents,
 * and comparisons that tolerate NaN or rounding.
 */
#include "engine/physics/PhysicsPose.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

PhysicsPose worldPose(const Transform& transform, const glm::vec3& offset) {
    const glm::mat4 m = transform.localToWorldMatrix();
    PhysicsPose pose;
    // The length of each matrix column is the scale along that axis. A length has no sign, so
    // mirroring is lost: a column (0, 0, -2) gives 2.
    pose.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
    pose.rotation = transform.rotation();
    pose.position = glm::vec3(m * glm::vec4(offset, 1.0f));
    return pose;
}

std::uint64_t moveStamp(const GameObject& object, const GameObject* stop) {
    // FNV-1a over (object, change count) up the chain: a new parent changes
    // the ids even when the counts happen to add up the same.
    std::uint64_t stamp = 1469598103934665603ull;
    const auto mix = [&stamp](std::uint64_t value) {
        stamp ^= value;
        stamp *= 1099511628211ull;
    };
    // When object is stop itself the loop does not run and the stamp stays at its start value, so
    // a collider on its body's own object sees no moves.
    for (const GameObject* at = &object; at && at != stop; at = at->parent()) {
        mix(static_cast<std::uint64_t>(at->instanceId()));
        mix(at->transform().changeCount());
    }
    return stamp;
}

// Leaves out the change counts, so that plain movement does not look like a new parent.
std::uint64_t lineage(const GameObject& object) {
    std::uint64_t stamp = 1469598103934665603ull;
    for (const GameObject* at = &object; at; at = at->parent()) {
        stamp ^= static_cast<std::uint64_t>(at->instanceId());
        stamp *= 1099511628211ull;
    }
    return stamp;
}

bool sameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool sameValue(const glm::vec3& a, const glm::vec3& b) {
    return sameValue(a.x, b.x) && sameValue(a.y, b.y) && sameValue(a.z, b.z);
}

bool nearlyEqual(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    // The limit grows with the values: at 100 it is about 0.01, while the fixed part covers values
    // near 0.
    const glm::vec3 limit = 1e-4f * glm::max(glm::abs(a), glm::abs(b)) + 1e-6f;
    return d.x <= limit.x && d.y <= limit.y && d.z <= limit.z;
}

void physicsError(const Component& component, std::string_view message) {
    component.world().log().error("Physics: [" + component.gameObject().path() + "] " + component.typeName() + " " +
                                  std::string(message));
}

}  // namespace engine
