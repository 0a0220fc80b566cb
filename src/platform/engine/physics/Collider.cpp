/*
 * Ties a collider's time in the physics world to its being enabled, and tears down its Bullet
 * objects.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Binder.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() { releaseShape(); }

void Collider::onEnable() { ensurePhysics(world()).addCollider(*this); }

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::releaseShape() {
    // Order matters: the world lets go first, then the collision object is freed, then its shape.
    if (physics_) physics_->removeCollider(*this);
    object_.reset();
    shape_.reset();
}

void Collider::bind(engine::Binder<Collider>& binder) {
    binder.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

}  // namespace engine
