#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/LayerMatrix.h"

namespace engine {

// Decides which broadphase pairs Bullet examines: the layer matrix, never
// two parts of one body, and only pairs where something can happen (a
// dynamic body, or a trigger touching anything with a body).
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const LayerMatrix& layers_;
};

}  // namespace engine
