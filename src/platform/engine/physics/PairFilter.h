#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

// Decides which broadphase pairs Bullet examines: the layer matrix, never
// two parts of one body, and only pairs where something can happen (a
// dynamic body, or a trigger touching anything with a body). The layer
// matrix comes as each proxy's filter group (its layer's bit) and mask (the
// layers it collides with), which PhysicsWorld keeps up to date.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine
