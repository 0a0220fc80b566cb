/*
 * Drives a controller graph as indices into its states, with a slot of bound clip data per state
 * and a float per parameter. Each step advances the clock of the current state (and of the
 * outgoing one in a fade), writes the pose, then looks for a transition to take. Starts, plays,
 * fades and transitions all go through enter, which binds the slot before applyPose reads it.
 * Events fired during a step may call back into play, so serial_ is compared to notice that the
 * state changed underneath.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
using Kind = AnimatorController::ParameterKind;

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Bool: return "bool";
        case Kind::Float: return "float";
        case Kind::Trigger: return "trigger";
    }
    return "?";
}

// Whether a step from normalized time `before` to `after` reaches the exit
// time: once and for good in a one-shot, every time it comes round in a loop.
bool exitReached(double exitTime, double before, double after, bool loop) {
    if (!loop) return after >= exitTime - Time::epsilon;
    double next = exitTime;
    // Moves on to the first exit point after `before`. With exitTime 0.75 and a step from 1.8 to
    // 2.8, floor(1.05) + 1 = 2 gives 2.75, which is reached. The epsilon keeps a point that was
    // just hit from counting again in the next step.
    if (before + Time::epsilon >= exitTime) next += std::floor(before + Time::epsilon - exitTime) + 1.0;
    return next <= after + Time::epsilon;
}
}  // namespace

void Animator::onEnable() {
    system_ = &ensureAnimation(world());
    system_->add(*this);
    const AnimatorController* g = graph();
    // A state kept from before a disable is left as it is, so enabling again resumes it instead of
    // starting over.
    if (g && current_.state < 0) enter(g->defaultState(), 0.0);
}

void Animator::onDisable() {
    if (system_) system_->remove(*this);
}

const AnimatorController* Animator::graph() const {
    if (resolved_) return graph_.get();
    // Not set yet (made by code): looked for again on next use.
    if (!controller.inlineController && controller.name.empty()) return nullptr;
    // Set before loading, so a controller that fails to load is not tried again on each use.
    resolved_ = true;
    graph_ = controller.inlineController ? controller.inlineController
                                         : ensureAnimation(world()).controller(controller.name, gameObject());
    if (!graph_) return nullptr;
    // Filled in the graph's order, so a parameter index serves both lists. Triggers start unset
    // whatever their initial value says.
    for (const auto& p : graph_->parameters()) parameters_.push_back(p.kind == Kind::Trigger ? 0.0f : p.initial);
    // Every state's clip is read from its file now, while the scene loads,
    // not in the frame that first plays it (an enemy's first death, say).
    AnimationSystem& animation = ensureAnimation(world());
    for (const auto& state : graph_->states())
        if (!state.clip.empty()) animation.clip(state.clip, gameObject());
    return graph_.get();
}

bool Animator::firstReport(std::set<std::string, std::less<>>& reported, std::string_view name) {
    if (reported.contains(name)) return false;
    reported.emplace(name);
    return true;
}

void Animator::play(std::string_view state) { crossFade(state, 0.0); }

void Animator::crossFade(std::string_view state, double seconds) {
    const AnimatorController* g = graph();
    if (!g) {
        // The empty name stands for the missing controller, so this is warned once however many
        // states are asked for.
        if (firstReport(reportedStates_, ""))
            world().log().warning("Animation: [" + gameObject().path() + "] Animator has no controller to play '" +
                                  std::string(state) + "' from");
        return;
    }
    const int index = g->stateIndex(state);
    if (index < 0) {
        if (firstReport(reportedStates_, state))
            world().log().warning("Animation: [" + gameObject().path() + "] Animator has no state '" +
                                  std::string(state) + "'");
        return;
    }
    enter(index, std::max(0.0, seconds));
}

Animator::Slot& Animator::slot(int state) {
    // Resizes only the first time, since graph_ stays the same once resolved. step depends on
    // that: it holds a Slot reference while events may call enter.
    if (slots_.size() != graph_->states().size()) slots_.resize(graph_->states().size());
    Slot& s = slots_[static_cast<std::size_t>(state)];
    if (!s.bound) {
        // Also marks states without a clip, which keep the default binding of length 0 and no
        // loop.
        s.bound = true;
        const std::string& clip = graph_->states()[static_cast<std::size_t>(state)].clip;
        if (!clip.empty()) s.binding = rig_->bind(ensureAnimation(world()).clip(clip, gameObject()));
    }
    return s;
}

void Animator::enter(int state, double blend) {
    // Raised on every entry, even into the same state, so that an advance in progress sees its
    // play was replaced.
    ++serial_;
    if (!rig_) rig_.emplace(gameObject());
    slot(state);
    const std::uint64_t frame = world().time().frameCount;
    if (blend > 0.0) {
        // After the bind, so that the pose holds the new state's channels too.
        rig_->capture(start_);
        // Mid-fade, or before any state, there is no single outgoing state to keep sampling, so
        // the fade starts from the captured pose. Otherwise the old state goes on playing as
        // from_.
        fromFrozen_ = fading_ || current_.state < 0;
        if (!fromFrozen_) from_ = current_;
        fading_ = true;
        fadeLength_ = blend;
        fadeElapsed_ = 0.0;
        fadeStartFrame_ = frame;
    } else {
        fading_ = false;
    }
    current_.state = state;
    current_.time.restart(frame);
    applyPose();
}

double Animator::speedOf(int state) const { return graph_->states()[static_cast<std::size_t>(state)].speed; }

bool Animator::loops(int state) {
    // The state's own setting wins, and the clip's flag counts only when that is unset. slot may
    // bind the clip here.
    return graph_->states()[static_cast<std::size_t>(state)].loop.value_or(slot(state).binding.loop());
}

void Animator::step(double dt) {
    if (current_.state < 0) {
        // The controller was set after the animator was switched on.
        if (const AnimatorController* g = graph()) enter(g->defaultState(), 0.0);
        return;
    }
    const std::uint64_t frame = world().time().frameCount;
    if (fading_) {
        // Like the clips' clocks, the fade does not move in the frame it began, so its first pose
        // has weight 0.
        if (frame != fadeStartFrame_) fadeElapsed_ += dt;
        // The outgoing state passes no binding for events, so only the state being entered fires
        // them.
        if (!fromFrozen_)
            from_.time.advance(dt * speedOf(from_.state), frame, slot(from_.state).binding.length(), loops(from_.state),
                               nullptr, serial_);
    }
    Slot& s = slot(current_.state);
    const double length = s.binding.length();
    const double before = current_.time.normalized(length);
    // An event that played a state has already shown it.
    if (!current_.time.advance(dt * speedOf(current_.state), frame, length, loops(current_.state), &s.binding, serial_))
        return;
    // Cleared before the pose is applied, so the last frame of a fade shows the new state alone.
    if (fading_ && fadeElapsed_ >= fadeLength_ - Time::epsilon) fading_ = false;
    // Shown before a transition, so that a one-shot leaving at its end has
    // reached its last frame (and a fade begins from there).
    applyPose();
    takeTransition(before, current_.time.normalized(length));
}

void Animator::takeTransition(double before, double after) {
    const auto& transitions = graph_->transitions();
    // Transitions from any state first; none of them restarts the state it leads to.
    for (const bool fromAny : {true, false}) {
        for (const auto& t : transitions) {
            if ((t.from == AnimatorController::kAnyState) != fromAny) continue;
            // A transition from any state is skipped when it leads to the current one; the others
            // must start from the current one.
            if (fromAny ? t.to == current_.state : t.from != current_.state) continue;
            if (t.hasExitTime && !exitReached(t.exitTime, before, after, loops(current_.state))) continue;
            if (!conditionsHold(t)) continue;
            // Only the triggers tested by the transition taken are used up; others stay set for
            // later steps. The return below limits a step to one transition.
            for (const auto& c : t.conditions)
                if (c.test == AnimatorController::Test::Triggered)
                    parameters_[static_cast<std::size_t>(c.parameter)] = 0.0f;
            enter(t.to, t.blend);
            return;
        }
    }
}

// All conditions must hold, so an empty list is true and leaves the exit time, if there is one, to
// decide.
bool Animator::conditionsHold(const AnimatorController::Transition& transition) const {
    for (const auto& c : transition.conditions) {
        const float v = parameters_[static_cast<std::size_t>(c.parameter)];
        bool holds = false;
        switch (c.test) {
            // Compares as true or false: any two nonzero values are equal.
            case AnimatorController::Test::Equals: holds = (v != 0.0f) == (c.value != 0.0f); break;
            case AnimatorController::Test::Greater: holds = v > c.value; break;
            case AnimatorController::Test::Less: holds = v < c.value; break;
            case AnimatorController::Test::Triggered: holds = v != 0.0f; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::applyPose() {
    if (!rig_ || current_.state < 0) return;
    const ClipBinding& to = slots_[static_cast<std::size_t>(current_.state)].binding;
    if (!fading_) {
        out_.clear();
        to.sample(current_.time.local(), out_);
        rig_->apply(out_);
        return;
    }
    toPose_.clear();
    to.sample(current_.time.local(), toPose_);
    fromPose_.clear();
    // A frozen fade leaves fromPose_ empty here, so it takes only the new state's channels, from
    // start_.
    if (!fromFrozen_) slots_[static_cast<std::size_t>(from_.state)].binding.sample(from_.time.local(), fromPose_);
    // A channel only one side animates fades from (or to) where it was when
    // the fade began; channels neither animates are left alone.
    fromPose_.fillFrom(start_, toPose_);
    // Runs second so that both poses end with the same channels. If the old state moves A and the
    // new one B, the first fill gives the old pose B, and this one gives the new pose A.
    toPose_.fillFrom(start_, fromPose_);
    // A fade of 0.25 s that has run for 0.1 s gives weight 0.4.
    const double weight = fadeLength_ > 0.0 ? std::clamp(fadeElapsed_ / fadeLength_, 0.0, 1.0) : 1.0;
    rig_->blend(fromPose_, toPose_, static_cast<float>(weight), out_);
    rig_->apply(out_);
}

int Animator::parameterOf(std::string_view name, Kind kind) const {
    const AnimatorController* g = graph();
    const int index = g ? g->parameterIndex(name) : -1;
    // The graph call above has also filled parameters_, so an index returned here is valid for it.
    // A parameter of another kind counts as missing.
    if (index >= 0 && g->parameters()[static_cast<std::size_t>(index)].kind == kind) return index;
    if (firstReport(reportedParameters_, name))
        world().log().warning("Animation: [" + gameObject().path() + "] Animator has no " + kindName(kind) +
                              " parameter '" + std::string(name) + "'");
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = parameterOf(name, Kind::Bool);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterOf(name, Kind::Bool);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = parameterOf(name, Kind::Float);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameterOf(name, Kind::Float);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
    const int i = parameterOf(name, Kind::Trigger);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)] = 1.0f;
}

void Animator::resetTrigger(std::string_view name) {
    const int i = parameterOf(name, Kind::Trigger);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)] = 0.0f;
}

std::string_view Animator::currentStateName() const {
    if (current_.state < 0) return {};
    // The view points into the controller's own string, which graph_ keeps alive.
    return graph_->states()[static_cast<std::size_t>(current_.state)].name;
}

double Animator::normalizedTime() const {
    if (current_.state < 0) return 0.0;
    // A state without a clip has length 0 and reads as 1 from the start.
    return current_.time.normalized(slots_[static_cast<std::size_t>(current_.state)].binding.length());
}

bool Animator::hasState(std::string_view name) const {
    const AnimatorController* g = graph();
    // Unlike play, asking about an unknown state logs nothing.
    return g && g->stateIndex(name) >= 0;
}

float Animator::floatChannel(std::string_view name, float fallback) const {
    return rig_ ? rig_->namedFloat(name, fallback) : fallback;
}

void Animator::bind(engine::Binder<Animator>& binder) {
    binder.field("controller", &Animator::controller).validate([](const Animator& a) -> std::string {
        return a.controller.name.empty() && !a.controller.inlineController ? "an Animator needs a \"controller\"" : "";
    });
}

}  // namespace engine
