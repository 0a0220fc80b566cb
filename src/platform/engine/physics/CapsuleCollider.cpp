/*
 * Builds a Bullet capsule along one of the three axes, converting the full height into the
 * straight length Bullet expects.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/Binder.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const glm::vec3& scale, std::string& error) {
    // Recorded before the checks, so refused values do not keep counting as changed.
    builtRadius_ = radius;
    builtHeight_ = height;
    builtDirection_ = direction;
    if (direction < 0 || direction > 2) {
        error = "direction must be 0 (X), 1 (Y) or 2 (Z)";
        return nullptr;
    }
    const glm::vec3 s = glm::abs(scale);
    const float along = s[direction];
    // The cross-section must stay round, so the larger sideways scale wins. With the default
    // fields and scale (2, 3, 1), the radius is 0.5 * 2 = 1 and the straight part 2 * 3 - 2 = 4.
    const float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    const float r = radius * across;
    if (!(r > 0.0f) || !(height >= 0.0f) || !(along > 0.0f)) {
        error = "radius (times the object's scale) must be above 0 and height not below 0";
        return nullptr;
    }
    // Bullet measures only the straight part between the two ends.
    const float straight = std::max(0.0f, height * along - 2.0f * r);
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        // Bullet's plain capsule lies along Y.
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void CapsuleCollider::bind(engine::Binder<CapsuleCollider>& binder) {
    binder.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
