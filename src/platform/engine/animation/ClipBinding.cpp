/*
 * Samples a clip's tracks into a pose and calls the component methods its events name. The
 * per-track and per-event vectors run parallel to the clip's own lists, so index i means the same
 * track or event in both. An event's target is looked up on the animated object when the event
 * first comes due, then reused until the component has gone. Events that cannot be bound are
 * skipped with a single warning each, and playback goes on.
 */
#include "engine/animation/ClipBinding.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The event's argument as the method takes it, or the reason why it cannot
// be. Empty means `out` holds it. (A returned optional<MethodArg> trips a
// false -Wmaybe-uninitialized in g++ 12 at -O2.)
std::string convertArg(const MethodInfo& method, const AnimationClip::EventArg& arg, GameObject& root,
                       MethodArg& out) {
    // A method without an argument and an event without one must go together; settling both
    // mismatches first lets the switch assume that a value is present.
    const bool none = std::holds_alternative<std::monostate>(arg);
    if (method.arg == ArgKind::None) {
        out = std::monostate{};
        return none ? "" : "takes no argument";
    }
    if (none) return "needs an \"arg\"";
    const auto* integer = std::get_if<long long>(&arg);
    const auto* real = std::get_if<double>(&arg);
    const auto* text = std::get_if<std::string>(&arg);
    switch (method.arg) {
        case ArgKind::Bool: {
            const auto* b = std::get_if<bool>(&arg);
            if (!b) return "takes true or false";
            out = *b;
            return "";
        }
        case ArgKind::Int:
            // The range is checked on the 64-bit value before the cast narrows it. A real such as
            // 3.0 is refused too, not rounded.
            if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
                return "takes an integer that fits 32 bits";
            out = static_cast<int>(*integer);
            return "";
        case ArgKind::Float:
            // A whole number is welcome where a float is taken: 3 in the clip arrives as 3.0f.
            if (integer) {
                out = static_cast<float>(*integer);
                return "";
            }
            if (!real || !std::isfinite(*real) || std::fabs(*real) > std::numeric_limits<float>::max())
                return "takes a finite number";
            out = static_cast<float>(*real);
            return "";
        case ArgKind::String:
            if (!text) return "takes a text";
            out = *text;
            return "";
        case ArgKind::Object: {
            // An empty path means the animated object itself; other texts are looked up below it.
            GameObject* object = !text ? nullptr : text->empty() ? &root : root.findChild(*text);
            if (!object) return "takes the path of an object below the animated one";
            out = Ref<GameObject>(object);
            return "";
        }
        case ArgKind::None: break;
    }
    return "takes no argument";
}
}  // namespace

// A channel of -1 marks a part the track does not drive, and `out` keeps its value there. Property
// channels have no such marker, so each must be a valid index.
void ClipBinding::sample(double time, Pose& out) const {
    if (!clip_) return;
    const auto& transforms = clip_->transforms();
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        const auto& track = transforms[i];
        const TrackChannels& c = transforms_[i];
        if (c.position >= 0)
            out.set(static_cast<std::size_t>(c.position), glm::vec4(AnimationClip::sample(track.position, time), 0.0f));
        if (c.rotation >= 0)
            out.set(static_cast<std::size_t>(c.rotation),
                    Pose::fromRotation(AnimationClip::sample(track.rotation, time)));
        if (c.scale >= 0)
            out.set(static_cast<std::size_t>(c.scale), glm::vec4(AnimationClip::sample(track.scale, time), 0.0f));
    }
    const auto& properties = clip_->properties();
    for (std::size_t i = 0; i < properties.size(); ++i)
        out.set(static_cast<std::size_t>(properties_[i]),
                glm::vec4(AnimationClip::sample(properties[i].keys, time), 0.0f, 0.0f, 0.0f));
}

// Events must be sorted by time, as the loop ends at the first one past the window. With a window
// from 0.9 to 1.0, an event at 1.0 fires now and one at 0.9 does not, having been due in the
// window before. `serial` must refer to the live counter, since a copy would never show a change.
bool ClipBinding::fire(double after, double upTo, const std::uint64_t& serial) {
    if (!clip_) return true;
    const std::uint64_t expected = serial;
    const auto& events = clip_->events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const double t = events[i].time;
        if (t <= after + Time::epsilon) continue;
        if (t > upTo + Time::epsilon) break;
        const SceneEvent::Binding& b = events_[i].binding;
        Component* target = b.target.get();
        // `b` refers to the stored binding, so a successful `resolve` is visible through it. A
        // failed one is tried again the next time the event is due, which lets a component added
        // later be found.
        if (!target && resolve(i)) target = b.target.get();
        if (!target) continue;
        b.method->call(*target, b.arg);
        if (serial != expected) return false;
    }
    return true;
}

// The first component that has the method decides: if the argument does not suit it, the search
// ends without trying later components.
bool ClipBinding::resolve(std::size_t event) {
    const AnimationClip::Event& e = clip_->events()[event];
    for (std::size_t i = 0; i < root_->componentCount(); ++i) {
        Component& c = root_->component(i);
        const MethodInfo* method = c.typeInfo().method(e.method);
        if (!method) continue;
        MethodArg arg;
        const std::string problem = convertArg(*method, e.arg, *root_, arg);
        if (!problem.empty()) {
            warnOnce(event, c.typeName() + "." + e.method + " " + problem);
            return false;
        }
        // The converted argument is kept with the target, so later calls skip the conversion.
        events_[event].binding = {Ref<Component>(c), method, std::move(arg)};
        return true;
    }
    warnOnce(event, "no component has a method '" + e.method + "'");
    return false;
}

void ClipBinding::warnOnce(std::size_t event, const std::string& problem) {
    if (events_[event].warned) return;
    events_[event].warned = true;
    const AnimationClip::Event& e = clip_->events()[event];
    std::ostringstream line;
    line << "Animation: [" << root_->path() << "] clip '" << clip_->name() << "', event '" << e.method << "' at "
         << e.time << " s: " << problem;
    root_->world().log().warning(line.str());
}

}  // namespace engine
