/*
 * Filters a Bullet convex sweep in two stages. needsCollision() drops whole collision objects from
 * their broadphase proxy, then addSingleResult() judges the exact collider that was hit. The layer
 * mask and the ignored object are tested in both, because a proxy may stand for a body rather than
 * for one collider.
 */
#include "engine/physics/SweepQuery.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
bool within(const GameObject& object, const GameObject* root) {
    return root && (&object == root || object.isDescendantOf(*root));
}
}  // namespace

SweepQuery::SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask, const GameObject* ignore)
    : ClosestConvexResultCallback(from, to), layerMask_(layerMask), ignore_(ignore) {}

bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const {
    if (!queryAccepts(*proxy, layerMask_, false)) return false;
    if (!ignore_) return true;
    // Skipped before Bullet's narrow phase: a sweep that starts inside the
    // ignored shape would otherwise cost a penetration solve.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsHandle* handle = object ? handleOf(*object) : nullptr;
    if (!handle) return true;
    if (handle->collider) return !within(handle->collider->gameObject(), ignore_);
    // A body's own object decides only whether the whole body is skipped; otherwise its colliders
    // are judged one by one in addSingleResult().
    return !(handle->body && within(handle->body->gameObject(), ignore_));
}

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const PhysicsHandle* hit = colliderHandleAt(*result.m_hitCollisionObject, child);
    // Returning the fraction unchanged leaves the sweep as long as it was, so a rejected collider
    // does not hide an accepted one behind it.
    if (!hit || !hit->collider || !queryAccepts(*hit, layerMask_, false)) return m_closestHitFraction;
    if (within(hit->collider->gameObject(), ignore_)) return m_closestHitFraction;
    collider_ = hit->collider;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace engine
