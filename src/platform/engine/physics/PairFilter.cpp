#include "engine/physics/PairFilter.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsHandle.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // The layers first, from the proxies' own bits: in a crowd on a layer
    // that ignores itself most pairs end here, without a look at the objects.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const PhysicsHandle* a = object0 ? handleOf(*object0) : nullptr;
    const PhysicsHandle* b = object1 ? handleOf(*object1) : nullptr;
    if (!a || !b || !a->solid || !b->solid) return false;
    if (a->body && a->body == b->body) return false;
    // Static against static never touches, not even as a trigger.
    if (!a->body && !b->body) return false;
    return a->trigger || b->trigger || a->dynamic || b->dynamic;
}

}  // namespace engine
