/*
 * Sends a navigation agent from waypoint to waypoint, with `number` as the index of the one it is
 * heading for. start() gives the first order; update() waits until the object is close enough,
 * picks the next index in order or at random, and has driveToCurrent() pass it on. A target held
 * by the AI suspends this.
 */
#include "mission/Patrolligpoints.h"

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "kits/ai/AICharacter.h"
#include "kits/ai/RotatingPart.h"
#include "kits/navigation/NavAgent.h"

namespace mission {

int Patrolligpoints::randomIndex() { return world().random().range(0, static_cast<int>(waypoints.size())); }

void Patrolligpoints::start() {
    agent_ = getComponent<navigation::NavAgent>();
    ai_ = getComponent<kits::AICharacter>();
    if (!sequenced) number = randomIndex();
    // checkRoute() lets an empty sequenced route through; there is nowhere to drive then.
    if (sequenced && waypoints.empty()) return;
    driveToCurrent();
}

// With a bad index, an empty waypoint or no agent, the agent keeps the orders it had.
void Patrolligpoints::driveToCurrent() {
    if (number < 0 || static_cast<std::size_t>(number) >= waypoints.size()) return;
    const auto& waypoint = waypoints[static_cast<std::size_t>(number)];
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
    // Tested after the AI, so Stop does not halt an enemy in the middle of a chase.
    if (Stop) {
        if (agent_) agent_->stop();
        return;
    }
    if (number < 0 || static_cast<std::size_t>(number) >= waypoints.size()) return;
    const auto& waypoint = waypoints[static_cast<std::size_t>(number)];
    if (!waypoint) return;
    const float distance = glm::distance(transform().position(), waypoint->transform().position());
    // Measured in three dimensions, so a difference in height counts too. A distance of exactly
    // StoppingDistance is not yet an arrival.
    if (distance >= static_cast<float>(StoppingDistance)) return;
    if (sequenced) {
        // With three waypoints the index goes 0, 1, 2, and arriving at 2 takes this branch.
        if (number + 1 == static_cast<std::int32_t>(waypoints.size())) {
            haltForGood();
            number = 0;
        } else {
            number += 1;
        }
    } else {
        // May draw the same waypoint again; the next update then finds it near and draws once
        // more.
        number = randomIndex();
    }
    driveToCurrent();
}

// Nothing in this class enables the rotating parts again.
void Patrolligpoints::haltForGood() {
    if (agent_) agent_->stop();
    for (kits::RotatingPart* part : gameObject().getComponentsInChildren<kits::RotatingPart>(true))
        part->setEnabled(false);
}

namespace {
std::string checkRoute(const Patrolligpoints& p) {
    if (!p.sequenced && p.waypoints.empty()) return "a free route (sequenced false) needs at least one waypoint";
    // A sequenced route starts at waypoint `number`; one past the list never moves.
    const auto count = static_cast<std::int64_t>(p.waypoints.size());
    // Three waypoints accept 0 to 2. A free route's `number` goes unchecked, since start() draws a
    // new one.
    if (p.sequenced && count > 0 && (p.number < 0 || p.number >= count))
        return "field 'number' (" + std::to_string(p.number) + ") must name a waypoint, 0 to " +
               std::to_string(count - 1);
    return "";
}
}  // namespace

void Patrolligpoints::bind(engine::Binder<Patrolligpoints>& binder) {
    binder.field("waypoints", &Patrolligpoints::waypoints)
        .field("number", &Patrolligpoints::number)
        .field("speed", &Patrolligpoints::speed)
        .field("Stop", &Patrolligpoints::Stop)
        .field("sequenced", &Patrolligpoints::sequenced)
        .field("StoppingDistance", &Patrolligpoints::StoppingDistance)
        .validate(checkRoute);
}

}  // namespace mission
