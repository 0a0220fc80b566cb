#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ClipBinding.h"
#include "engine/animation/Pose.h"
#include "engine/core/Reflection.h"

namespace engine {

class AnimatedProperty;
class GameObject;

// Everything clips drive under one animated object, as numbered channels:
// the local position, rotation and scale of objects at paths below it,
// floats of their components, and named floats kept for code to read.
// Targets are looked up once and again only when they have gone; a target
// that cannot be found or set is reported once.
class AnimationRig {
public:
    explicit AnimationRig(GameObject& root) : root_(root) {}
    AnimationRig(const AnimationRig&) = delete;
    AnimationRig& operator=(const AnimationRig&) = delete;

    // Channels are shared by every clip bound here, so poses of different
    // clips can be blended channel by channel.
    ClipBinding bind(std::shared_ptr<const AnimationClip> clip);
    std::size_t channelCount() const { return channels_.size(); }

    // The values the channels have now (floats: as last written).
    void capture(Pose& out);
    void apply(const Pose& pose);
    // Channel by channel from `from` towards `to`; a channel only one side
    // has takes that side's value.
    void blend(const Pose& from, const Pose& to, float weight, Pose& out) const;
    // A named float of the clips ("channel" property tracks), as last played.
    float namedFloat(std::string_view name, float fallback) const;

private:
    enum class Kind : std::uint8_t { Position, Rotation, Scale, Property, Named };
    struct Channel {
        Kind kind = Kind::Position;
        std::string path;  // a Named channel's name
        std::string component;
        std::string field;
        std::string clip;  // the first clip that used it, for messages
        const TypeInfo* type = nullptr;
        Ref<GameObject> object;
        Ref<Component> target;
        AnimatedProperty* exposed = nullptr;  // the target's, when it sets the float itself
        int exposedIndex = -1;
        const FieldInfo* fieldInfo = nullptr;
        bool verified = false;  // the field has taken a float
        bool broken = false;    // cannot be set at all; reported
        bool warned = false;
        bool written = false;
        glm::vec4 last{0.0f};
    };

    int transformChannel(Kind kind, const std::string& path, const std::string& clip);
    int propertyChannel(const AnimationClip::PropertyTrack& track, const std::string& clip);
    int namedChannel(const std::string& name);
    GameObject* object(Channel& channel);
    Component* component(Channel& channel);
    void writeProperty(Channel& channel, float value);
    void warnOnce(Channel& channel, const std::string& problem);

    GameObject& root_;
    std::vector<Channel> channels_;
};

}  // namespace engine
