#pragma once

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

// Every collider, among those a layer mask selects, that overlaps a probe
// object which is not in the world.
class OverlapQuery final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(const btCollisionObject& probe, std::uint32_t layerMask, bool includeTriggers,
                 std::vector<Collider*>& out);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                             const btCollisionObjectWrapper* wrap1, int part1, int index1) override;

private:
    const btCollisionObject& probe_;
    std::uint32_t layerMask_;
    bool includeTriggers_;
    std::vector<Collider*>& out_;
};

}  // namespace engine
