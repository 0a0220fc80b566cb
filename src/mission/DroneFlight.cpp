#include "mission/DroneFlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "mission/EnemyCharacter.h"

namespace mission {

namespace {
// A hero this far above the drone's feet is flying.
constexpr float kAirborne = 3.0f;
}  // namespace

void DroneFlight::start() { enemy_ = getComponent<EnemyCharacter>(); }

float DroneFlight::height() const { return body ? body->transform().localPosition().y : 0.0f; }

float DroneFlight::wantedHeight() const {
    if (!enemy_ || enemy_->isDead) return 0.0f;
    const engine::GameObject* target = enemy_->currentTarget();
    if (!target) return hoverHeight;
    const float above = target->transform().position().y - transform().position().y;
    if (above < kAirborne) return hoverHeight;
    return std::max(lowestHeight, above + meetHeight);
}

void DroneFlight::fixedUpdate() {
    if (!body) return;
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime);
    const float now = height();
    const float wanted = wantedHeight();
    const float rate = enemy_ && enemy_->isDead ? fallRate : climbRate;
    const float step = std::clamp(wanted - now, -rate * dt, rate * dt);
    glm::vec3 at = body->transform().localPosition();
    at.y = now + step;
    body->transform().setLocalPosition(at);
}

}  // namespace mission
