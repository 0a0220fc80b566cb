/*
 * Leads from Bullet objects back to the engine's components and decides which of them a query may
 * see.
 */
#include "engine/physics/PhysicsHandle.h"

#include <btBulletCollisionCommon.h>

namespace engine {

const PhysicsHandle* handleOf(const btCollisionObject& object) {
    return static_cast<const PhysicsHandle*>(object.getUserPointer());
}

const PhysicsHandle* colliderHandleAt(const btCollisionObject& object, int childIndex) {
    const PhysicsHandle* own = handleOf(object);
    // A handle without a collider belongs to a body, so the answer lies in one child of its
    // compound. A body on its placeholder shape has no child and gives null.
    if (!own || own->collider) return own;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<const PhysicsHandle*>(compound->getChildShape(childIndex)->getUserPointer());
}

bool queryAccepts(const PhysicsHandle& handle, std::uint32_t layerMask, bool includeTriggers) {
    // A body's compound may hold children on several layers, so the mask waits until a child is
    // known.
    if (!handle.collider) return handle.solid;
    if (handle.trigger && !includeTriggers) return false;
    // The range is tested first because shifting a 32-bit value by 32 or more is undefined.
    return handle.layer >= 0 && handle.layer < 32 && ((layerMask >> handle.layer) & 1u) != 0;
}

bool queryAccepts(const btBroadphaseProxy& proxy, std::uint32_t layerMask, bool includeTriggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const PhysicsHandle* handle = object ? handleOf(*object) : nullptr;
    return handle && queryAccepts(*handle, layerMask, includeTriggers);
}

}  // namespace engine
