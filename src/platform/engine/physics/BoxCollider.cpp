/*
 * Builds a Bullet box from the full edge lengths and the object's scale, refusing sizes Bullet
 * could not use.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/Binder.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const glm::vec3& scale, std::string& error) {
    builtSize_ = size;
    const glm::vec3 half = 0.5f * size * glm::abs(scale);
    // Written as a negation so that NaN is refused too.
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
        error = "size (times the object's scale) must be above 0 on every axis";
        return nullptr;
    }
    auto shape = std::make_unique<btBoxShape>(toBullet(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.05 limits the margin to 0.025.
    if (shape->getMargin() > 0.5f * smallest) shape->setMargin(0.5f * smallest);
    return shape;
}

void BoxCollider::bind(engine::Binder<BoxCollider>& binder) {
    binder.base<Collider>().field("size", &BoxCollider::size);
}

}  // namespace engine
