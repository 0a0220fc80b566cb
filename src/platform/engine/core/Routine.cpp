/*
 * Runs coroutines as game routines that pause for time, frames, conditions or each other. A
 * co_await goes through await_transform, which writes the wait into the RoutineState; the
 * scheduler reads it back in due() and resumes the coroutine once it is met. start() takes the
 * coroutine frame over from the Routine and runs it at once to its first suspension, and finish()
 * destroys it. The state is shared with handles, so it can outlive the coroutine, and its finished
 * flag tells them so.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool RoutineRef::running() const { return state_ && !state_->finished; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
// Notes the frame in which the wait began; due() asks for a later frame, so a timed wait of zero
// seconds still lasts until the next one.
void beginWait(RoutineState& s, WaitKind kind) {
    s.wait = kind;
    s.sinceFrame = s.scheduler->time().frameCount;
}
}  // namespace

Routine::Suspend Routine::promise_type::await_transform(WaitSeconds wait) {
    beginWait(*state, WaitKind::Seconds);
    state->until = state->scheduler->time().time + wait.seconds;
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(WaitRealSeconds wait) {
    beginWait(*state, WaitKind::RealSeconds);
    state->until = state->scheduler->time().unscaledTime + wait.seconds;
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
    beginWait(*state, WaitKind::Frame);
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(WaitUntil wait) {
    beginWait(*state, WaitKind::Predicate);
    state->predicate = std::move(wait.predicate);
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(const RoutineRef& other) {
    // Returning ready = true keeps the coroutine from suspending, so awaiting an ended or empty
    // handle costs no frame.
    if (!other.running()) return {true};
    beginWait(*state, WaitKind::Routine);
    state->awaited = other.state();
    return {};
}

Routine::Suspend Routine::promise_type::await_transform(Routine child) {
    // start() already runs the child to its first suspension. A child that ends there is no longer
    // running, and the parent goes on without a wait.
    RoutineRef started = state->scheduler->start(*state->owner, std::move(child));
    return await_transform(started);
}

// Handles may still hold these states, so each is marked finished and running() turns false.
Scheduler::~Scheduler() {
    for (auto& s : routines_) {
        if (s->handle) s->handle.destroy();
        s->handle = {};
        s->finished = true;
    }
}

RoutineRef Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->scheduler = this;
    state->owner = &owner;
    handle.promise().state = state.get();
    // Listed before the first resume, because the body may itself start routines and these must
    // come after it in the order.
    routines_.push_back(state);
    owner.adoptRoutine(state);
    resume(*state);
    return RoutineRef(state);
}

void Scheduler::cancel(RoutineState& state) {
    if (state.finished) return;
    state.cancelled = true;
    // A routine cannot destroy its own frame while it runs; resume() ends it
    // as soon as it suspends.
    if (!state.running) finish(state);
}

bool Scheduler::due(const RoutineState& s) const {
    const bool laterFrame = time_.frameCount > s.sinceFrame;
    switch (s.wait) {
        case WaitKind::Seconds: return laterFrame && time_.time >= s.until - Time::epsilon;
        case WaitKind::RealSeconds: return laterFrame && time_.unscaledTime >= s.until - Time::epsilon;
        case WaitKind::Frame: return laterFrame;
        case WaitKind::Predicate: return laterFrame && s.predicate && s.predicate();
        // No later frame is asked for here. A cancelled child does not wake its parent in
        // finish(), so the parent finds it finished on a following check.
        case WaitKind::Routine: return !s.awaited || s.awaited->finished;
        case WaitKind::None: return false;
    }
    return false;
}

void Scheduler::resumeDue(bool gamePaused) {
    // Index loop: routines started while stepping are appended and looked at
    // in this pass too (their waits are not due before the next frame).
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // The copy keeps the state alive and reachable while the resumed body appends to
        // routines_, which may reallocate.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->running) continue;
        if (gamePaused && !(s->owner && s->owner->gameObject().runsWhilePaused())) continue;
        if (due(*s)) resume(*s);
    }
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void Scheduler::resume(RoutineState& s) {
    s.running = true;
    // The old wait is cleared before the resume, since the body records its next one while it
    // runs.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.awaited.reset();
    s.handle.resume();
    s.running = false;
    // Taken out before finish() destroys the frame that holds the promise. A routine that threw
    // counts as completed unless it was cancelled, so its waiters still go on.
    if (auto failure = std::exchange(s.handle.promise().failure, nullptr)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            log_.error("Routine: [" + describe(s) + "] ended by an error: " + e.what());
        } catch (...) {
            log_.error("Routine: [" + describe(s) + "] ended by an unknown error");
        }
    }
    if (s.cancelled || s.handle.done()) finish(s);
}

void Scheduler::finish(RoutineState& s) {
    const bool completed = !s.cancelled;
    if (s.handle) s.handle.destroy();
    s.handle = {};
    s.finished = true;
    s.predicate = nullptr;
    s.awaited.reset();
    // A parent waiting on this routine goes on in the same frame, as if the
    // child's steps were its own.
    if (completed) resumeWaitersOf(s);
}

void Scheduler::resumeWaitersOf(const RoutineState& finished) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->running || s->wait != WaitKind::Routine) continue;
        if (s->awaited.get() == &finished) resume(*s);
    }
}

std::size_t Scheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

std::string Scheduler::describe(const RoutineState& s) const {
    if (!s.owner) return "?";
    return s.owner->typeName() + " on " + s.owner->gameObject().path();
}

}  // namespace engine
