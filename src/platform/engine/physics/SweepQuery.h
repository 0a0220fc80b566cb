#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;
class Rigidbody;

// The first solid collider a swept shape meets among those a layer mask
// selects. Triggers are never hit.
class SweepQuery final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // Nothing of `ignoring` (a body, its colliders included) is hit.
    SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask, const Rigidbody* ignoring = nullptr);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    Collider* collider() const { return collider_; }

private:
    std::uint32_t layerMask_;
    const Rigidbody* ignoring_;
    Collider* collider_ = nullptr;
};

}  // namespace engine
