/*
 * Filters a Bullet closest-hit ray by layer and trigger setting, and remembers which collider the
 * nearest accepted hit belongs to.
 */
#include "engine/physics/RayQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsHandle.h"

namespace engine {

RayQuery::RayQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool includeTriggers)
    : ClosestRayResultCallback(from, to), layerMask_(layerMask), includeTriggers_(includeTriggers) {
    // Bullet's default ray against round shapes is off by millimetres.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// The proxy stands for a whole collision object, so addSingleResult checks the collider that was
// actually hit again.
bool RayQuery::needsCollision(btBroadphaseProxy* proxy) const {
    return queryAccepts(*proxy, layerMask_, includeTriggers_);
}

btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // Compound hits name their child in the triangle index.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const PhysicsHandle* hit = colliderHandleAt(*result.m_collisionObject, child);
    // Returning the unchanged fraction drops the hit without shortening the ray, so accepted
    // colliders behind it can still be found.
    if (!hit || !hit->collider || !queryAccepts(*hit, layerMask_, includeTriggers_)) return m_closestHitFraction;
    collider_ = hit->collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace engine
