#include "engine/animation/ClipBinding.h"

#include <optional>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The event's argument as the method takes it, or a reason why it cannot.
std::optional<MethodArg> convertArg(const MethodInfo& method, const AnimationClip::EventArg& arg, GameObject& root,
                                    std::string& problem) {
    const bool none = std::holds_alternative<std::monostate>(arg);
    if (method.arg == ArgKind::None) {
        if (none) return MethodArg{};
        problem = "takes no argument";
        return std::nullopt;
    }
    if (none) {
        problem = "needs an \"arg\"";
        return std::nullopt;
    }
    const auto* integer = std::get_if<long long>(&arg);
    const auto* real = std::get_if<double>(&arg);
    const auto* text = std::get_if<std::string>(&arg);
    switch (method.arg) {
        case ArgKind::Bool:
            if (const auto* b = std::get_if<bool>(&arg)) return MethodArg{*b};
            problem = "takes true or false";
            break;
        case ArgKind::Int:
            if (integer) return MethodArg{static_cast<int>(*integer)};
            problem = "takes an integer";
            break;
        case ArgKind::Float:
            if (integer) return MethodArg{static_cast<float>(*integer)};
            if (real) return MethodArg{static_cast<float>(*real)};
            problem = "takes a number";
            break;
        case ArgKind::String:
            if (text) return MethodArg{*text};
            problem = "takes a text";
            break;
        case ArgKind::Object: {
            GameObject* object = !text ? nullptr : text->empty() ? &root : root.findChild(*text);
            if (object) return MethodArg{Ref<GameObject>(object)};
            problem = "takes the path of an object below the animated one";
            break;
        }
        case ArgKind::None: break;
    }
    return std::nullopt;
}
}  // namespace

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
        if (!target && resolve(i)) target = b.target.get();
        if (!target) continue;
        b.method->call(*target, b.arg);
        if (serial != expected) return false;
    }
    return true;
}

bool ClipBinding::resolve(std::size_t event) {
    const AnimationClip::Event& e = clip_->events()[event];
    for (std::size_t i = 0; i < root_->componentCount(); ++i) {
        Component& c = root_->component(i);
        const MethodInfo* method = c.typeInfo().method(e.method);
        if (!method) continue;
        std::string problem;
        std::optional<MethodArg> arg = convertArg(*method, e.arg, *root_, problem);
        if (!arg) {
            warnOnce(event, c.typeName() + "." + e.method + " " + problem);
            return false;
        }
        events_[event].binding = {Ref<Component>(c), method, std::move(*arg)};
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
