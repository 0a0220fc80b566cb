/*
 * Goes through the world's colliders and turns the boxes and meshes that stay put into world-space
 * triangles. Inactive, trigger and moving colliders are dropped first; other shapes match neither
 * cast and add nothing.
 */
#include "kits/navigation/NavGeometryCollector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody.h"
#include "kits/navigation/NavAgent.h"

namespace navigation {

namespace {

// Carried by a body (as the physics decides: a disabled Rigidbody moves
// nothing) or by an agent, whose own box would cut a hole where it stands.
bool moves(const engine::GameObject& object) {
    // Starts at the object itself and climbs to the root, since a moving ancestor carries its
    // children along.
    for (const engine::GameObject* at = &object; at; at = at->parent()) {
        const engine::Rigidbody* body = at->getComponent<engine::Rigidbody>();
        if ((body && body->isActiveAndEnabled()) || at->getComponent<NavAgent>()) return true;
    }
    return false;
}

}  // namespace

NavGeometry collectStaticGeometry(engine::World& world) {
    NavGeometry geometry;
    for (engine::Collider* collider : world.findObjectsOfType<engine::Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger || moves(collider->gameObject()))
            continue;
        const engine::PhysicsPose pose = engine::worldPose(collider->transform(), collider->center);
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
            // A size of (2, -4, 2) at scale 1 gives halves of (1, 2, 1). A box with a side that is
            // not above zero has no volume and is skipped.
            const glm::vec3 half = 0.5f * glm::abs(box->size) * pose.scale;
            if (half.x > 0.0f && half.y > 0.0f && half.z > 0.0f) geometry.addBox(pose.position, half, pose.rotation);
        } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(collider)) {
            // The rightmost matrix acts first: scale, then rotate, then move.
            const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) *
                                      glm::scale(glm::mat4(1.0f), pose.scale);
            // A refused mesh has added nothing, so the geometry gathered so far is still good.
            if (!geometry.addTriangles(mesh->vertices, mesh->indices, toWorld))
                world.log().warning("Navigation: [" + collider->gameObject().path() +
                                    "] MeshCollider has bad indices; it is left out of the navigation mesh");
        }
    }
    return geometry;
}

}  // namespace navigation
