#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;
class GameObject;

// The first solid collider a swept shape meets among those a layer mask
// selects, looking past those on `ignore` and below it. Triggers are never hit.
class SweepQuery final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepQuery(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
               const GameObject* ignore = nullptr);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    Collider* collider() const { return collider_; }

private:
    std::uint32_t layerMask_;
    const GameObject* ignore_;
    Collider* collider_ = nullptr;
};

}  // namespace engine
