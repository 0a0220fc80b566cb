/*
 * Derives one live state from the enabled flag, the destroyed flag and the object's activity, and
 * calls the enable and disable hooks only when it changes. Routines run in the world's scheduler,
 * while the component shares their states so that it can cancel them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshLive();
}

void Component::refreshLive() {
    const bool should = enabled_ && !destroyed_ && object_->activeInHierarchy();
    if (should == live_) return;
    // Set before the hooks run, so a hook that calls setEnabled() compares against the new state.
    live_ = should;
    if (live_) {
        onEnable();
        // onEnable() runs on each return to live, but start() is queued only until it has run.
        if (!started_) world().queueStart(*this);
    } else {
        onDisable();
    }
}

RoutineRef Component::startRoutine(Routine routine) {
    if (!object_->activeInHierarchy() || destroyed_) {
        world().log().warning("Routine: [" + typeName() + " on " + object_->path() +
                              "] not started: the object is inactive");
        return {};
    }
    return world().scheduler().start(*this, std::move(routine));
}

void Component::adoptRoutine(std::shared_ptr<RoutineState> state) {
    // Finished states are dropped here, so the list does not grow with every routine started.
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
    routines_.push_back(std::move(state));
}

void Component::stopRoutine(const RoutineRef& routine) {
    // A routine owned by another component is ignored.
    if (routine.state() && routine.state()->owner == this) world().scheduler().cancel(*routine.state());
}

void Component::stopAllRoutines() {
    // The list is moved out first, so the loop does not depend on routines_ while cancelling.
    auto mine = std::move(routines_);
    routines_.clear();
    for (auto& s : mine) world().scheduler().cancel(*s);
}

}  // namespace engine
