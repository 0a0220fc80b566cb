/*
 * Collects the colliders that a probe object overlaps: needsCollision drops whole objects early,
 * and addSingleResult then checks each contact point down to the single collider.
 */
#include "engine/physics/OverlapQuery.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "engine/physics/PhysicsHandle.h"

namespace engine {

OverlapQuery::OverlapQuery(const btCollisionObject& probe, std::uint32_t layerMask, bool includeTriggers,
                           std::vector<Collider*>& out)
    : probe_(probe), layerMask_(layerMask), includeTriggers_(includeTriggers), out_(out) {}

bool OverlapQuery::needsCollision(btBroadphaseProxy* proxy) const {
    return queryAccepts(*proxy, layerMask_, includeTriggers_);
}

btScalar OverlapQuery::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                                       const btCollisionObjectWrapper* wrap1, int, int index1) {
    // Near misses within Bullet's contact margin are not overlaps.
    if (point.getDistance() > 0.0f) return 0.0f;
    // Bullet may report the pair in either order, and the child index has to come from the same
    // side as the other object.
    const bool probeFirst = wrap0->getCollisionObject() == &probe_;
    const btCollisionObject& other = *(probeFirst ? wrap1 : wrap0)->getCollisionObject();
    const PhysicsHandle* hit = colliderHandleAt(other, probeFirst ? index1 : index0);
    if (!hit || !hit->collider || !queryAccepts(*hit, layerMask_, includeTriggers_)) return 0.0f;
    // Several contact points can lead to one collider, which is listed once. The returned value
    // carries no meaning for this search.
    if (std::find(out_.begin(), out_.end(), hit->collider) == out_.end()) out_.push_back(hit->collider);
    return 0.0f;
}

}  // namespace engine
