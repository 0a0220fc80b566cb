/*
 * Flies a shot by testing the whole path of each fixed step before moving along it, so a fast shot
 * is not judged by its end point alone. The lifetime is checked first, then the hero, then the
 * walls, and the position changes only if none of them ended the shot. Every ending goes through
 * expire, which marks the shot spent and destroys its object.
 */
#include "mission/EnemyBullet.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/character/ThirdPersonMotor.h"

namespace mission {

namespace {
// Closest distance between segment ab and segment cd (both short), sampled.
float segmentDistance(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    // Nine evenly spaced points of ab, both ends included, are each measured against the nearest
    // point of cd. The result can exceed the true distance by up to half the spacing: for a step
    // of 0.8 the points lie 0.1 apart and the error stays within 0.05.
    constexpr int kSamples = 8;
    float best = 1e30f;
    const glm::vec3 axis = d - c;
    // The floor keeps the division defined when c and d coincide, as they do for a capsule no
    // taller than it is wide.
    const float axisLength2 = std::max(glm::dot(axis, axis), 1e-6f);
    for (int i = 0; i <= kSamples; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / kSamples);
        const float t = std::clamp(glm::dot(p - c, axis) / axisLength2, 0.0f, 1.0f);
        best = std::min(best, glm::distance(p, c + axis * t));
    }
    return best;
}
}  // namespace

void EnemyBullet::fixedUpdate() {
    // Keeps a finished shot from doing damage again should another step run before its object is
    // gone.
    if (spent_) return;
    const double dt = engine::Time::fixedDeltaTime;
    age_ += dt;
    if (age_ > lifetime) {
        expire();
        return;
    }
    // The search is repeated each step until a motor is found, and the result is then kept.
    if (!hero_) {
        if (engine::GameObject* player = world().findWithTag("Player"))
            hero_ = player->getComponent<kits::ThirdPersonMotor>();
    }
    const glm::vec3 from = transform().position();
    const glm::vec3 step = velocity * static_cast<float>(dt);
    if (hero_ && hero_->gameObject().activeInHierarchy() && !hero_->isDead() && meets(*hero_, from, from + step)) {
        // A roll ducks under the shot: it flies on.
        if (!hero_->isRolling) {
            hero_->takeDamage(damage);
            expire();
            return;
        }
    }
    if (blockedBy(from, step)) {
        expire();
        return;
    }
    transform().setPosition(from + step);
}

// Only static geometry stops a shot: enemies and the hero's bodies do not.
bool EnemyBullet::blockedBy(const glm::vec3& from, const glm::vec3& step) const {
    auto* physics = world().system<engine::PhysicsWorld>();
    const float length = glm::length(step);
    // A step of almost no length has no usable direction, and dividing by it would fail.
    if (!physics || length < 1e-5f) return false;
    const auto hit = physics->raycast(from, step / length, length, engine::PhysicsWorld::kAllLayers, false);
    return hit && hit->collider && !hit->collider->attachedRigidbody();
}

bool EnemyBullet::meets(const kits::ThirdPersonMotor& hero, const glm::vec3& from, const glm::vec3& to) const {
    const engine::CapsuleCollider* body = hero.capsule();
    if (!body) return false;
    const glm::vec3 feet = hero.transform().position();
    const float r = body->radius;
    const glm::vec3 bottom = feet + glm::vec3(0.0f, r, 0.0f);
    // The segment joins the centres of the capsule's two round ends: height 1.8 and radius 0.3
    // give 0.3 to 1.5 above the feet. The max keeps the top from falling below the bottom.
    const glm::vec3 top = feet + glm::vec3(0.0f, std::max(body->height - r, r), 0.0f);
    return segmentDistance(from, to, bottom, top) <= r + radius;
}

void EnemyBullet::expire() {
    spent_ = true;
    world().destroy(gameObject());
}

void EnemyBullet::bind(engine::Binder<EnemyBullet>& binder) {
    // The flight itself moves by velocity, which is not bound here and is zero until the shooter
    // sets it.
    binder.field("speed", &EnemyBullet::speed)
        .field("damage", &EnemyBullet::damage)
        .field("radius", &EnemyBullet::radius)
        .field("lifetime", &EnemyBullet::lifetime);
}

}  // namespace mission
