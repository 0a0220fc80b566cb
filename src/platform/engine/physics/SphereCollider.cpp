/*
 * Builds a Bullet sphere from the radius and the object's world scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/Binder.h"

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const glm::vec3& scale, std::string& error) {
    builtRadius_ = radius;
    const glm::vec3 s = glm::abs(scale);
    const float r = radius * std::max({s.x, s.y, s.z});
    // Written as a negation so that NaN is refused too. Radius 0.5 at scale (1, -3, 2) passes with
    // 1.5.
    if (!(r > 0.0f)) {
        error = "radius (times the object's scale) must be above 0";
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

void SphereCollider::bind(engine::Binder<SphereCollider>& binder) {
    binder.base<Collider>().field("radius", &SphereCollider::radius);
}

}  // namespace engine
