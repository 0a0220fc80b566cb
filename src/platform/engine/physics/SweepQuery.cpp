#include "engine/physics/SweepQuery.h"

#include "engine/physics/PhysicsHandle.h"

namespace engine {

SweepQuery::SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask, const Rigidbody* ignoring)
    : ClosestConvexResultCallback(from, to), layerMask_(layerMask), ignoring_(ignoring) {}

bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const {
    if (ignoring_) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsHandle* handle = object ? handleOf(*object) : nullptr;
        if (handle && handle->body == ignoring_) return false;
    }
    return queryAccepts(*proxy, layerMask_, false);
}

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const PhysicsHandle* hit = colliderHandleAt(*result.m_hitCollisionObject, child);
    if (!hit || !hit->collider || !queryAccepts(*hit, layerMask_, false)) return m_closestHitFraction;
    collider_ = hit->collider;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace engine
