#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

// The nearest hit of a ray among the colliders a layer mask selects.
class RayQuery final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool includeTriggers);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    Collider* collider() const { return collider_; }

private:
    std::uint32_t layerMask_;
    bool includeTriggers_;
    Collider* collider_ = nullptr;
};

}  // namespace engine
