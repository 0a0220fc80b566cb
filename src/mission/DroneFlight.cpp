/*
 * Moves a drone's body apart from its feet, which are this component's own transform. In each
 * fixed step wantedPosition chooses a goal from the state of the EnemyCharacter found in start,
 * with hoverUnder lowering the hover height beneath a ceiling, and fixedUpdate brings the body
 * towards that goal at a limited rate.
 */
#include "mission/DroneFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "mission/EnemyCharacter.h"

namespace mission {

namespace {
// A hero this far above the drone's feet is flying.
constexpr float kAirborne = 3.0f;
// Kept free under a ceiling.
constexpr float kCeilingRoom = 5.0f;
}  // namespace

void DroneFlight::start() { enemy_ = getComponent<EnemyCharacter>(); }

float DroneFlight::height() const {
    return body ? body->transform().position().y - transform().position().y : 0.0f;
}

glm::vec3 DroneFlight::wantedPosition() const {
    const glm::vec3 feet = transform().position();
    // A dead drone heads straight down: the body keeps its own x and z and takes only the height
    // of the feet.
    if (!enemy_ || enemy_->isDead || !body) {
        const glm::vec3 now = body ? body->transform().position() : feet;
        return {now.x, feet.y, now.z};
    }
    const engine::GameObject* target = enemy_->currentTarget();
    const glm::vec3 hover = feet + glm::vec3(0.0f, hoverUnder(feet), 0.0f);
    if (!target) return hover;
    const glm::vec3 hero = target->transform().position();
    if (hero.y - feet.y < kAirborne) return hover;
    // Face to face: on the side of the hero where the body is now.
    glm::vec3 away = body->transform().position() - hero;
    // Only the horizontal direction counts. A body straight above the hero leaves a length near 0,
    // so a fixed direction stands in for the division.
    away.y = 0.0f;
    const float length = glm::length(away);
    away = length > 1e-3f ? away / length : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 meet = hero + away * meetDistance;
    // With the defaults, a hero 10 above the drone's feet is met at 16. lowestHeight takes over
    // only if meetHeight is set below 1.
    meet.y = std::max(hero.y + meetHeight, feet.y + lowestHeight);
    return meet;
}

// Under a roof or a raised road it hovers below it, where a giant can follow.
float DroneFlight::hoverUnder(const glm::vec3& feet) const {
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics) return hoverHeight;
    const glm::vec3 from = feet + glm::vec3(0.0f, 1.0f, 0.0f);
    const auto hit = physics->raycast(from, {0.0f, 1.0f, 0.0f}, hoverHeight + kCeilingRoom,
                                      engine::PhysicsWorld::kAllLayers, false);
    if (!hit || !hit->collider || hit->collider->attachedRigidbody()) return hoverHeight;
    // The ray starts 1 above the feet, so that 1 is added back. A hit at distance 14 gives 14 + 1
    // - 5 = 10; one at 6 gives 2, raised to lowestHeight, 4. The clamp needs lowestHeight to be no
    // greater than hoverHeight.
    return std::clamp(hit->distance + 1.0f - kCeilingRoom, lowestHeight, hoverHeight);
}

void DroneFlight::fixedUpdate() {
    if (!body) return;
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime);
    const glm::vec3 now = body->transform().position();
    const glm::vec3 toward = wantedPosition() - now;
    const float rate = (enemy_ && enemy_->isDead ? fallRate : climbRate) * dt;
    const float length = glm::length(toward);
    // A goal within reach is taken exactly, which prevents overshooting and also avoids dividing
    // by a zero length once the body has arrived.
    body->transform().setPosition(length <= rate ? now + toward : now + toward / length * rate);
}

void DroneFlight::bind(engine::Binder<DroneFlight>& binder) {
    binder.field("body", &DroneFlight::body)
        .field("hoverHeight", &DroneFlight::hoverHeight)
        .field("meetHeight", &DroneFlight::meetHeight)
        .field("meetDistance", &DroneFlight::meetDistance)
        .field("lowestHeight", &DroneFlight::lowestHeight)
        .field("climbRate", &DroneFlight::climbRate)
        .field("fallRate", &DroneFlight::fallRate);
}

}  // namespace mission
