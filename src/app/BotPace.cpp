/*
 * Passes stick, axis, button and on-screen click wishes on to the game either at once or at a
 * human pace. At Pace::Full each wish goes straight through and apply() has nothing to do. At
 * other paces the wish calls only queue a timestamped value per channel, and apply(), which has to
 * run regularly, sends a value once it is a reaction time old and the channel's last change lies
 * far enough back. Sticks and axes also get a small random error. letGo() drops the queues and
 * returns paced inputs to rest.
 */
#include "app/BotPace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
// The device number in front keeps equal names on two devices in separate channels.
std::string channelName(engine::InputDevice device, const std::string& name) {
    return std::to_string(static_cast<int>(device)) + ":" + name;
}

// Positive degrees turn from x toward y, the same sense angleBetween measures: (1, 0) by 90 gives
// (0, 1).
glm::vec2 rotated(const glm::vec2& v, float degrees) {
    const float r = glm::radians(degrees);
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// The signed angle from a to b, -180..180 degrees.
float angleBetween(const glm::vec2& a, const glm::vec2& b) {
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
}
}  // namespace

BotPace::BotPace(engine::World& world, Pace pace, std::uint64_t seed, std::function<void(const glm::vec2&)> moveStick)
    : world_(world), input_(engine::ensureInput(world)), pace_(pace), random_(seed), moveStick_(std::move(moveStick)) {}

double BotPace::now() const { return world_.time().time; }

void BotPace::stick(const glm::vec2& wanted) {
    if (pace_ == Pace::Full) {
        stick_.applied = wanted;
        moveStick_(wanted);
        return;
    }
    // Callers may repeat a wish every frame: only a changed value is queued, so the reaction time
    // runs from when it was first wanted.
    auto& wishes = stick_.wanted;
    if (wishes.empty() || glm::length(wishes.back().value - wanted) > 1e-4f) wishes.push_back({now(), wanted});
}

void BotPace::axis(const std::string& name, float wanted) {
    if (pace_ == Pace::Full) {
        input_.setAxis(name, wanted);
        return;
    }
    auto& wishes = axes_[name].wanted;
    if (wishes.empty() || std::abs(wishes.back().value - wanted) > 1e-4f) wishes.push_back({now(), wanted});
}

void BotPace::button(engine::InputDevice device, const std::string& name, bool down, Use use) {
    if (name.empty()) return;
    if (pace_ == Pace::Full) {
        input_.setButton(device, name, down);
        return;
    }
    ButtonChannel& channel = buttons_[channelName(device, name)];
    channel.device = device;
    channel.use = use;
    const double t = now();
    // A tap whose effect cannot be seen yet is not repeated.
    if (use == Use::Tap && down) {
        // The time of the last accepted press stays as it is here, so repeated wishes do not
        // extend the wait.
        if (t - channel.wishedPressAt < kSeenSeconds) return;
        channel.wishedPressAt = t;
    }
    if (channel.wanted.empty() || channel.wanted.back().value != down) channel.wanted.push_back({t, down});
}

void BotPace::click(engine::Button& button, std::function<bool(engine::Button&)> stillPressable) {
    if (pace_ == Pace::Full) {
        world_.queueUiEvent([ref = engine::Ref<engine::Button>(&button)] {
            if (ref) ref->click();
        });
        return;
    }
    const double t = now();
    // tapWishes_ remembers a click beyond its stay in taps_, so a button already clicked is not
    // queued again until kSeenSeconds have passed since the wish.
    std::erase_if(tapWishes_, [&](const auto& wish) { return !wish.value || t - wish.at >= kSeenSeconds; });
    for (const auto& wish : tapWishes_)
        if (wish.value.get() == &button) return;
    tapWishes_.push_back({t, engine::Ref<engine::Button>(&button)});
    taps_.push_back({t, engine::Ref<engine::Button>(&button), std::move(stillPressable)});
}

// Returns the newest wish made no later than `seen`, or null if there is none. Older ones are
// discarded, but the one returned stays queued as the standing wish. With wishes at 1.0, 1.2 and
// 1.5 and `seen` 1.3, the first is dropped and the second returned. The pointer is into the deque
// and holds only until that changes.
template <class T>
const T* BotPace::due(std::deque<Timed<T>>& wishes, double seen) {
    while (wishes.size() > 1 && wishes[1].at <= seen) wishes.pop_front();
    if (wishes.empty() || wishes.front().at > seen) return nullptr;
    return &wishes.front().value;
}

void BotPace::apply() {
    if (pace_ == Pace::Full) return;
    // One time is read for all channels, so they are judged against the same moment.
    const double t = now();
    applyStick(t);
    for (auto& [name, channel] : axes_) applyAxis(name, channel, t);
    for (auto& [name, channel] : buttons_) applyButton(name, channel, t);
    applyTaps(t);
}

float BotPace::aimError() { return random_.range(-kAimErrorDegrees, kAimErrorDegrees); }

// The stick follows the wish seen a reaction ago, one change per change
// time, swung no further than a thumb turns in that time and a little off.
void BotPace::applyStick(double t) {
    const glm::vec2* wish = due(stick_.wanted, t - kReactionSeconds);
    if (!wish || t - stick_.changedAt < kChangeSeconds) return;
    const glm::vec2 from = stick_.applied;
    // Wishes longer than 1 are shortened: (1, 1), about 1.41 long, keeps its direction at strength
    // 1.
    const float strength = std::min(1.0f, glm::length(*wish));
    glm::vec2 next(0.0f);
    if (strength > kStickSlack) {
        const glm::vec2 toward = *wish / glm::length(*wish);
        float turn = 0.0f;
        if (glm::length(from) > kStickSlack) {
            const glm::vec2 heading = from / glm::length(from);
            const float off = angleBetween(heading, toward);
            // An aim already close enough is kept.
            if (std::abs(off) < kStickAngleSlack && std::abs(glm::length(from) - strength) < kStickSlack) return;
            // Time beyond one second adds no further turn, however long the stick was still. At a
            // rate of 300 degrees per second, 0.1 seconds would allow 30, so a 90 degree swing
            // would take several changes.
            const float most = kTurnDegreesPerSecond * static_cast<float>(std::min(t - stick_.changedAt, 1.0));
            turn = std::clamp(off + aimError(), -most, most);
            next = rotated(heading, turn) * strength;
        } else {
            // From rest there is no heading to swing from, so the stick goes directly to the
            // wanted direction.
            next = rotated(toward, aimError()) * strength;
        }
    } else if (glm::length(from) <= kStickSlack) {
        // Wish and stick are both at rest. A deflected stick instead falls through with `next` at
        // zero and is centred in one change, without an aim error.
        return;
    }
    stick_.applied = next;
    stick_.changedAt = t;
    moveStick_(next);
}

void BotPace::applyAxis(const std::string& name, AxisChannel& channel, double t) {
    const float* wish = due(channel.wanted, t - kReactionSeconds);
    if (!wish || t - channel.changedAt < kChangeSeconds) return;
    // Taking the error back out compares the wish with what was aimed for. Otherwise the random
    // offset could look like a new wish and set off another change.
    if (std::abs(*wish - (channel.applied - channel.error)) < kStickSlack) return;
    // Steering and pedals off by a little, never past their ends.
    channel.error = std::abs(*wish) > kStickSlack ? random_.range(-kSteerError, kSteerError) : 0.0f;
    channel.applied = std::clamp(*wish + channel.error, -1.0f, 1.0f);
    channel.changedAt = t;
    input_.setAxis(name.c_str(), channel.applied);
}

// A held button changes once a change time has passed since its last
// change; a tapped one is pressed as often and let go when due.
void BotPace::applyButton(const std::string& name, ButtonChannel& channel, double t) {
    const bool* wish = due(channel.wanted, t - kReactionSeconds);
    if (!wish || *wish == channel.applied) return;
    if ((*wish || channel.use == Use::Hold) && t - channel.changedAt < kChangeSeconds) return;
    channel.applied = *wish;
    channel.changedAt = t;
    // The cut is at the first colon, which follows the device number, so a name containing colons
    // stays whole.
    input_.setButton(channel.device, name.substr(name.find(':') + 1), *wish);
}

void BotPace::applyTaps(double t) {
    while (!taps_.empty() && taps_.front().at <= t - kReactionSeconds) {
        // The tap stays at the front of the queue for a later call.
        if (t - tappedAt_ < kChangeSeconds) return;
        Tap tap = std::move(taps_.front());
        // Taken off before the check, so a button that can no longer be pressed does not block
        // those behind it, and it uses up no change time.
        taps_.pop_front();
        // Gone or hidden since: the finger finds nothing there.
        if (!tap.button || !tap.stillPressable(*tap.button)) continue;
        tappedAt_ = t;
        // The click runs later from the world's queue, so the reference is checked again in case
        // the button has gone by then.
        world_.queueUiEvent([ref = tap.button] {
            if (ref) ref->click();
        });
    }
}

// Takes effect at once, without reaction or change time. At Pace::Full it sends nothing, so
// callers must release what they set themselves.
void BotPace::letGo() {
    if (pace_ == Pace::Full) return;
    // Without this, the standing wish would be applied again by the next apply().
    stick_.wanted.clear();
    if (glm::length(stick_.applied) > 0.0f) moveStick_(glm::vec2(0.0f));
    stick_.applied = glm::vec2(0.0f);
    for (auto& [name, channel] : axes_) {
        channel.wanted.clear();
        if (channel.applied != 0.0f) input_.setAxis(name.c_str(), 0.0f);
        channel.applied = channel.error = 0.0f;
    }
    for (auto& [name, channel] : buttons_) {
        channel.wanted.clear();
        if (channel.applied) input_.setButton(channel.device, name.substr(name.find(':') + 1), false);
        channel.applied = false;
    }
    taps_.clear();
    // Forgetting these lets the same button be clicked again without waiting out kSeenSeconds.
    tapWishes_.clear();
}

}  // namespace game
