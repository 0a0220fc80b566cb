#pragma once

#include <cstdint>

class btBroadphaseProxy;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

// What a Bullet object or shape stands for. Every collision object and every
// collider shape carries one as its user pointer, so that contacts and query
// hits lead back to components without guessing at types.
struct PhysicsHandle {
    // Set for a collider's own object or shape; empty on a body's compound.
    Collider* collider = nullptr;
    // The body the collider moves with, or the body itself.
    Rigidbody* body = nullptr;
    int layer = 0;
    bool trigger = false;
    // Moved by the simulation (a non-kinematic body).
    bool dynamic = false;
    // False for a body without solid colliders: it falls but touches nothing.
    bool solid = true;
};

const PhysicsHandle* handleOf(const btCollisionObject& object);
// The collider-level handle of a hit or contact: for a body's compound the
// child at `childIndex`, otherwise the object's own handle. Null when none.
const PhysicsHandle* colliderHandleAt(const btCollisionObject& object, int childIndex);
// Whether a query with this layer mask looks at the handle. A body's
// compound passes if solid; its children are checked hit by hit.
bool queryAccepts(const PhysicsHandle& handle, std::uint32_t layerMask, bool includeTriggers);
bool queryAccepts(const btBroadphaseProxy& proxy, std::uint32_t layerMask, bool includeTriggers);

}  // namespace engine
