/*
 * Connects clips to the objects they move through a flat list of channels. bind() gives each track
 * of a clip a channel number, reusing the channel when another clip already drives the same
 * target, so a number means the same thing in every Pose of this rig. capture() reads the channels
 * into a Pose, blend() mixes two poses, and apply() writes one out to transforms and component
 * fields. Nothing here removes a channel, so the numbers held by a ClipBinding stay valid as the
 * list grows.
 */
#include "engine/animation/AnimationRig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatedProperty.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Sets a registered field from a number through its own reader; any field
// that is not a float refuses it.
class FloatOnly final : public FieldContext {
public:
    // Thrown in place of a ContentError, so that writeProperty() can tell a refused field by its
    // type; the message is dropped.
    struct Refused {};
    void resolveObject(const std::string&, std::function<void(GameObject&)>) override { fail(""); }
    GameObject& prefabAsset(const std::string&) override { fail(""); }
    const TypeInfo* typeNamed(std::string_view) const override { return nullptr; }
    const TypeInfo* typeOf(std::type_index) const override { return nullptr; }
    [[noreturn]] void fail(const std::string&) const override { throw Refused{}; }
};
}  // namespace

// A null clip gives a binding with the root alone and no tracks or events, so a clip that failed
// to load can still be bound.
ClipBinding AnimationRig::bind(std::shared_ptr<const AnimationClip> clip) {
    ClipBinding binding;
    binding.root_ = &root_;
    if (!clip) return binding;
    const std::string& name = clip->name();
    for (const auto& track : clip->transforms()) {
        ClipBinding::TrackChannels c;
        if (!track.position.empty()) c.position = transformChannel(Kind::Position, track.path, name);
        if (!track.rotation.empty()) c.rotation = transformChannel(Kind::Rotation, track.path, name);
        if (!track.scale.empty()) c.scale = transformChannel(Kind::Scale, track.path, name);
        // Added even when none of the three was set, so that entry i here belongs to track i of
        // the clip. The properties below keep the same order.
        binding.transforms_.push_back(c);
    }
    for (const auto& track : clip->properties())
        binding.properties_.push_back(track.channel.empty() ? propertyChannel(track, name)
                                                            : namedChannel(track.channel));
    binding.events_.resize(clip->events().size());
    binding.clip_ = std::move(clip);
    // Early, so that a missing handler is reported when the clip is first used.
    for (std::size_t i = 0; i < binding.events_.size(); ++i) binding.resolve(i);
    return binding;
}

// Finds or adds the channel for one kind at one path. The scan goes on past other kinds at that
// path, because the wanted kind may come later in the list.
int AnimationRig::transformChannel(Kind kind, const std::string& path, const std::string& clip) {
    const auto isTransform = [](Kind k) { return k == Kind::Position || k == Kind::Rotation || k == Kind::Scale; };
    bool pathKnown = false;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (!isTransform(channels_[i].kind) || channels_[i].path != path) continue;
        if (channels_[i].kind == kind) return static_cast<int>(i);
        pathKnown = true;
    }
    Channel channel;
    channel.kind = kind;
    channel.path = path;
    channel.clip = clip;
    // One report per missing path, not one per position, rotation and scale.
    channel.warned = pathKnown;
    if (!object(channel)) warnOnce(channel, "no object at '" + path + "'");
    channels_.push_back(std::move(channel));
    return static_cast<int>(channels_.size() - 1);
}

// A channel is added even when its target is missing, since the object or component may appear
// later; apply() looks again on each write. Only an unknown type or an unusable field marks it
// broken for good.
int AnimationRig::propertyChannel(const AnimationClip::PropertyTrack& track, const std::string& clip) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.kind == Kind::Property && c.path == track.path && c.component == track.component &&
            c.field == track.field)
            return static_cast<int>(i);
    }
    Channel channel;
    channel.kind = Kind::Property;
    channel.path = track.path;
    channel.component = track.component;
    channel.field = track.field;
    channel.clip = clip;
    channel.type = root_.world().types().find(track.component);
    // component() uses the type without a null test, and relies on broken being set here to return
    // before that.
    if (!channel.type) {
        warnOnce(channel, "unknown component type '" + track.component + "'");
        channel.broken = true;
    } else if (!object(channel)) {
        warnOnce(channel, "no object at '" + track.path + "'");
    } else if (!component(channel) && !channel.broken) {
        warnOnce(channel, "'" + track.path + "' has no " + track.component);
    }
    channels_.push_back(std::move(channel));
    return static_cast<int>(channels_.size() - 1);
}

// No target is looked up, so there is nothing to report: the value lives in the channel itself and
// namedFloat() reads it.
int AnimationRig::namedChannel(const std::string& name) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].kind == Kind::Named && channels_[i].path == name) return static_cast<int>(i);
    Channel channel;
    channel.kind = Kind::Named;
    channel.path = name;
    channels_.push_back(std::move(channel));
    return static_cast<int>(channels_.size() - 1);
}

// Returns the remembered object while it is alive, else searches by path again. An empty path
// means the root itself. A failed search is not remembered, so the next call tries once more.
GameObject* AnimationRig::object(Channel& channel) {
    if (GameObject* found = channel.object.get()) return found;
    GameObject* found = channel.path.empty() ? &root_ : root_.findChild(channel.path);
    if (found) channel.object = Ref<GameObject>(found);
    return found;
}

// Finds the component and settles how its float will be set: through AnimatedProperty if the
// component offers that name, else through the registered field. Null means nothing can be written
// now; broken tells whether it is worth trying again.
Component* AnimationRig::component(Channel& channel) {
    if (channel.broken) return nullptr;
    if (Component* known = channel.target.get()) return known;
    GameObject* holder = object(channel);
    if (!holder) return nullptr;
    Component* found = nullptr;
    // The first component whose type is exactly the named one wins; a derived type with its own
    // TypeInfo does not match.
    for (std::size_t i = 0; i < holder->componentCount() && !found; ++i)
        if (&holder->component(i).typeInfo() == channel.type) found = &holder->component(i);
    if (!found) return nullptr;
    // These raw pointers and the index belong to this one component. They are used only after
    // target was found alive, and are worked out again when it has been replaced.
    channel.exposed = dynamic_cast<AnimatedProperty*>(found);
    channel.exposedIndex = channel.exposed ? channel.exposed->animatedFloatIndex(channel.field) : -1;
    if (channel.exposedIndex < 0) {
        channel.exposed = nullptr;
        channel.fieldInfo = channel.type->field(channel.field);
        channel.verified = false;
        if (!channel.fieldInfo) {
            warnOnce(channel, channel.component + " has no float '" + channel.field + "'");
            channel.broken = true;
            return nullptr;
        }
    }
    // Remembered last, so that a component without the wanted field is never taken for a usable
    // target.
    channel.target = Ref<Component>(found);
    return found;
}

void AnimationRig::writeProperty(Channel& channel, float value) {
    Component* target = component(channel);
    if (!target) return;
    if (channel.exposed) {
        channel.exposed->setAnimatedFloat(channel.exposedIndex, value);
        return;
    }
    // Going through the field's own reader lets the field decide whether it takes a number, with
    // no list of field types kept here.
    FloatOnly context;
    try {
        channel.fieldInfo->read(*target, Json(value), context);
        channel.verified = true;
    } catch (const FloatOnly::Refused&) {
        warnOnce(channel, channel.component + "." + channel.field + " is not a float field");
        channel.broken = true;
        // With broken set, component() returns null from now on, so the refused write is not tried
        // again each frame.
        channel.target.reset();
    }
}

void AnimationRig::warnOnce(Channel& channel, const std::string& problem) {
    // One flag serves every kind of problem, so a channel logs at most one warning in its life.
    if (channel.warned) return;
    channel.warned = true;
    root_.world().log().warning("Animation: [" + root_.path() + "] clip '" + channel.clip + "': " + problem);
}

// Transforms are read from the live objects, so changes made by other code are seen. A channel
// with no object, or a float not yet written, stays unset in the pose.
void AnimationRig::capture(Pose& out) {
    out.clear();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        GameObject* o = nullptr;
        switch (c.kind) {
            case Kind::Position:
                if ((o = object(c))) out.set(i, glm::vec4(o->transform().localPosition(), 0.0f));
                break;
            case Kind::Rotation:
                if ((o = object(c))) out.set(i, Pose::fromRotation(o->transform().localRotation()));
                break;
            case Kind::Scale:
                if ((o = object(c))) out.set(i, glm::vec4(o->transform().localScale(), 0.0f));
                break;
            case Kind::Property:
            case Kind::Named:
                if (c.written) out.set(i, c.last);
                break;
        }
    }
}

void AnimationRig::apply(const Pose& pose) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        // A channel the pose lacks keeps its present value; it is not reset.
        if (!pose.has(i)) continue;
        Channel& c = channels_[i];
        const glm::vec4& v = pose.value(i);
        GameObject* o = nullptr;
        switch (c.kind) {
            case Kind::Position:
                if ((o = object(c))) o->transform().setLocalPosition(glm::vec3(v));
                break;
            case Kind::Rotation:
                if ((o = object(c))) o->transform().setLocalRotation(Pose::toRotation(v));
                break;
            case Kind::Scale:
                if ((o = object(c))) o->transform().setLocalScale(glm::vec3(v));
                break;
            case Kind::Property: writeProperty(c, v.x); break;
            case Kind::Named: break;
        }
        // Recorded even if the target was missing or refused the value. For a named channel this
        // is the whole effect of apply().
        c.last = v;
        c.written = true;
    }
}

// Weight 0 gives `from` and 1 gives `to`: floats 2 and 6 at 0.25 give 3. Rotations are slerped as
// quaternions instead. `out` is cleared before the inputs are read, so it must be neither of them.
void AnimationRig::blend(const Pose& from, const Pose& to, float weight, Pose& out) const {
    out.clear();
    // A pose may be shorter than the channel list if it was filled before later binds, and the
    // kind lookup needs an index within the list.
    const std::size_t n = std::min(channels_.size(), std::max(from.size(), to.size()));
    for (std::size_t i = 0; i < n; ++i) {
        const bool a = from.has(i);
        const bool b = to.has(i);
        if (a && b) {
            if (channels_[i].kind == Kind::Rotation)
                out.set(i, Pose::fromRotation(
                               glm::slerp(Pose::toRotation(from.value(i)), Pose::toRotation(to.value(i)), weight)));
            else
                out.set(i, glm::mix(from.value(i), to.value(i), weight));
        } else if (a) {
            out.set(i, from.value(i));
        } else if (b) {
            out.set(i, to.value(i));
        }
    }
}

// The fallback is returned both for an unknown name and for a channel that is bound but has not
// been applied yet.
float AnimationRig::namedFloat(std::string_view name, float fallback) const {
    for (const Channel& c : channels_)
        if (c.kind == Kind::Named && c.path == name) return c.written ? c.last.x : fallback;
    return fallback;
}

}  // namespace engine
