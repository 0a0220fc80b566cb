/*
 * Sends the agent from waypoint to waypoint. start() picks the first target, and update() measures
 * the distance to it every frame and moves `number` on once it is close enough. driveToCurrent()
 * turns `number` into a destination, so change the index first and call it afterwards.
 */
#include "mission/Patrolligpoints.h"

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "kits/ai/AICharacter.h"
#include "kits/ai/RotatingPart.h"
#include "kits/navigation/NavAgent.h"

namespace mission {

// The current waypoint is not excluded, so a free route can draw the same one again.
int Patrolligpoints::randomIndex() { return world().random().range(0, static_cast<int>(waypoints.size())); }

void Patrolligpoints::start() {
    agent_ = getComponent<navigation::NavAgent>();
    ai_ = getComponent<kits::AICharacter>();
    if (!sequenced) number = randomIndex();
    if (sequenced && waypoints.empty()) return;
    driveToCurrent();
}

void Patrolligpoints::driveToCurrent() {
    if (number < 0 || static_cast<std::size_t>(number) >= waypoints.size()) return;
    const auto& waypoint = waypoints[static_cast<std::size_t>(number)];
    // Without an agent, or with a waypoint whose object is gone, the agent's destination and speed
    // stay untouched.
    if (!agent_ || !waypoint) return;
    agent_->setDestination(waypoint->transform().position());
    agent_->setSpeed(speed);
}

bool Patrolligpoints::aiEngaged() const {
    const kits::AICharacter* ai = ai_.get();
    return ai && ai->currentTarget() != nullptr;
}

void Patrolligpoints::update() {
    // The chase owns the agent; the route picks up where it was afterwards.
    if (aiEngaged()) return;
    if (Stop) {
        if (agent_) agent_->stop();
        return;
    }
    if (number < 0 || static_cast<std::size_t>(number) >= waypoints.size()) return;
    const auto& waypoint = waypoints[static_cast<std::size_t>(number)];
    if (!waypoint) return;
    const float distance = glm::distance(transform().position(), waypoint->transform().position());
    // The distance includes height. With the default of 1, a waypoint counts as reached at 0.9 but
    // not at exactly 1.0; with 0 it is never reached.
    if (distance >= static_cast<float>(StoppingDistance)) return;
    if (sequenced) {
        if (number + 1 == static_cast<std::int32_t>(waypoints.size())) {
            haltForGood();
            number = 0;
        } else {
            number += 1;
        }
    } else {
        number = randomIndex();
    }
    driveToCurrent();
}

void Patrolligpoints::haltForGood() {
    if (agent_) agent_->stop();
    for (kits::RotatingPart* part : gameObject().getComponentsInChildren<kits::RotatingPart>(true))
        part->setEnabled(false);
}

}  // namespace mission
