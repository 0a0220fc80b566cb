/*
 * Passes an agent's requests to the world's NavigationSystem, which is held from onEnable to
 * onDisable. Outside that span a destination is refused with a warning, while stop and resume
 * still change the flag.
 */
#include "kits/navigation/NavAgent.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "kits/navigation/NavigationSystem.h"

namespace navigation {

bool NavAgent::setDestination(const glm::vec3& target) {
    if (!system_) {
        world().log().warning("Navigation: [" + gameObject().path() +
                              "] setDestination on an agent that is not active and enabled");
        return false;
    }
    return system_->requestDestination(*this, target);
}

// With zero as the first argument, a NaN ends up as 0 as well as a negative speed.
void NavAgent::setSpeed(float metresPerSecond) { speed = std::max(0.0f, metresPerSecond); }

void NavAgent::stop() {
    // Set before the system is told, and kept even when there is none.
    stopped_ = true;
    if (system_) system_->halt(*this);
}

void NavAgent::resume() {
    if (!stopped_) return;
    stopped_ = false;
    if (system_) system_->proceed(*this);
}

void NavAgent::onEnable() {
    system_ = &ensureNavigation(world());
    system_->attach(*this);
}

void NavAgent::onDisable() {
    if (system_) system_->detach(*this);
    // Cleared after detaching, so later calls take the inactive branches.
    system_ = nullptr;
}

void NavAgent::bind(engine::Binder<NavAgent>& binder) {
    binder.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .method("setSpeed", &NavAgent::setSpeed)
        .method("stop", &NavAgent::stop)
        .method("resume", &NavAgent::resume);
}

}  // namespace navigation
