/*
 * Gives game code one way to read and change a body's motion, whether or not Bullet is simulating
 * it. Enabling hands the body to the PhysicsWorld; disabling or destroying it takes it out.
 * Setters store the value in the component and, while the body is simulated, also pass it to
 * Bullet. Getters read Bullet while simulated and the stored value otherwise. Non-finite input is
 * reported and dropped before it changes anything.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() { ensurePhysics(world()).addBody(*this); }

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

// A zero, negative, infinite or NaN mass counts as 1, so addForce never divides by zero.
float Rigidbody::effectiveMass() const { return mass > 0.0f && std::isfinite(mass) ? mass : 1.0f; }

glm::vec3 Rigidbody::velocity() const { return simulated() ? toGlm(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!finite(v)) {
        physicsError(*this, "setVelocity: the velocity is not finite");
        return;
    }
    // Stored before the simulated() test, so a velocity set outside the simulation is not lost.
    velocity_ = v;
    if (!simulated()) return;
    body_->setLinearVelocity(toBullet(v));
    // Bullet does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return simulated() ? toGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!finite(w)) {
        physicsError(*this, "setAngularVelocity: the angular velocity is not finite");
        return;
    }
    angularVelocity_ = w;
    if (!simulated()) return;
    body_->setAngularVelocity(toBullet(w));
    body_->activate(true);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!finite(force)) {
        physicsError(*this, "addForce: the force is not finite");
        return;
    }
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Acceleration becomes a force: 3 m/s² on a mass of 2 gives 6 N.
            const glm::vec3 f = mode == ForceMode::Force ? force : force * effectiveMass();
            if (!simulated()) {
                // Adds up over several calls, as Bullet's own force total does.
                pendingForce_ += f;
                return;
            }
            body_->applyCentralForce(toBullet(f));
            body_->activate(true);
            return;
        }
        // An impulse of 10 on a mass of 2 adds 5 m/s.
        case ForceMode::Impulse: setVelocity(velocity() + force / effectiveMass()); return;
        case ForceMode::VelocityChange: setVelocity(velocity() + force); return;
    }
}

void Rigidbody::movePosition(const glm::vec3& position) {
    if (!finite(position)) {
        physicsError(*this, "movePosition: the position is not finite");
        return;
    }
    if (!physics_) {
        transform().setPosition(position);
        return;
    }
    // Holds one target, so a later call replaces an earlier one still waiting.
    pendingMove_ = position;
}

void Rigidbody::bind(engine::Binder<Rigidbody>& binder) {
    binder.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotationX", &Rigidbody::freezeRotationX)
        .field("freezeRotationY", &Rigidbody::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

}  // namespace engine
