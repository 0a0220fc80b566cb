#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace engine {

class Component;
class Scheduler;
struct RoutineState;

// co_await WaitSeconds{1.5}: resumes in the routine phase of the first frame
// whose game time has reached the target, never in the frame of the wait.
struct WaitSeconds {
    double seconds;
};
// co_await WaitRealSeconds{2}: the same on unscaled time, which runs on
// while the game is paused or slowed (an ad's own close button).
struct WaitRealSeconds {
    double seconds;
};
// co_await NextFrame{}: resumes in the next frame's routine phase.
struct NextFrame {};
// co_await WaitUntil{pred}: pred is tested once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
};

// Anything with `bool ready() const` (a web request, say) can be awaited.
template <class T>
concept Pollable = requires(const T& t) {
    { t.ready() } -> std::convertible_to<bool>;
};

// A handle on a started routine. It keeps the bookkeeping alive, never the
// coroutine: a routine ends with its owner whatever handles remain.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool running() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// The return type of a routine: `Routine Blink() { co_await WaitSeconds{1}; ... }`.
// Nothing runs until a component starts it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Suspend {
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        Suspend await_transform(WaitSeconds wait);
        Suspend await_transform(WaitRealSeconds wait);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitUntil wait);
        Suspend await_transform(const RoutineRef& other);
        // Starts `child` on the same owner and waits until it ends.
        Suspend await_transform(Routine child);
        template <Pollable P>
        Suspend await_transform(std::shared_ptr<P> pollable) {
            return await_transform(WaitUntil{[p = std::move(pollable)] { return p->ready(); }});
        }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { None, Seconds, RealSeconds, Frame, Predicate, Routine };

struct RoutineState {
    Routine::Handle handle;
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::uint64_t sinceFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
    bool finished = false;
    bool cancelled = false;
    bool running = false;
};

class Log;
struct Time;

// Steps every routine of a world in the order the routines were started.
class Scheduler {
public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineRef start(Component& owner, Routine routine);
    // Ends a routine now: its coroutine frame is destroyed (or, if it is the
    // one running, as soon as it suspends).
    void cancel(RoutineState& state);
    // While the game is paused only routines of objects that run while
    // paused are stepped.
    void resumeDue(bool gamePaused = false);

    const Time& time() const { return time_; }
    std::size_t activeCount() const;

private:
    bool due(const RoutineState& state) const;
    void resume(RoutineState& state);
    void finish(RoutineState& state);
    void resumeWaitersOf(const RoutineState& finished);
    std::string describe(const RoutineState& state) const;

    const Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
