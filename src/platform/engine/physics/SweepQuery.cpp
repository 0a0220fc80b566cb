#include "engine/physics/SweepQuery.h"

#include "engine/physics/PhysicsHandle.h"

namespace engine {

SweepQuery::SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask)
    : ClosestConvexResultCallback(from, to), layerMask_(layerMask) {}

bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const { return queryAccepts(*proxy, layerMask_, false); }

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const PhysicsHandle* hit = colliderHandleAt(*result.m_hitCollisionObject, child);
    if (!hit || !hit->collider || !queryAccepts(*hit, layerMask_, false)) return m_closestHitFraction;
    collider_ = hit->collider;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace engine
