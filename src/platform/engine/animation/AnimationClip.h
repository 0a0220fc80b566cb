#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflection.h"
#include "engine/model/Model.h"

namespace engine {

// Keyframes over time for objects under an animated object, plus float
// tracks and timed method calls. Immutable once read; shared by every
// component that plays it.
class AnimationClip {
public:
    template <class V>
    struct Key {
        double time = 0.0;
        V value{};
    };

    // Local position, rotation and scale of the object at `path` below the
    // animated one ("" is the animated object itself).
    struct TransformTrack {
        std::string path;
        std::vector<Key<glm::vec3>> position;
        std::vector<Key<glm::quat>> rotation;
        std::vector<Key<glm::vec3>> scale;
    };

    // A float that either sets `field` of the first `component` on `path`, or,
    // with `channel` set, is only kept for components to read.
    struct PropertyTrack {
        std::string path;
        std::string component;
        std::string field;
        std::string channel;
        std::vector<Key<float>> keys;
    };

    // As written in the file: none, true/false, an integer, a number, a text.
    using EventArg = std::variant<std::monostate, bool, long long, double, std::string>;
    struct Event {
        double time = 0.0;
        std::string method;
        EventArg arg;
    };

    // Throws ContentError("<json path>: <problem>"); the caller adds the file.
    static AnimationClip fromJson(const Json& doc, std::string name);
    // A model's clip, its tracks on the paths of the model's nodes; it loops
    // where a controller state says so.
    static AnimationClip fromModel(const Model::Clip& clip, std::string name);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<TransformTrack>& transforms() const { return transforms_; }
    const std::vector<PropertyTrack>& properties() const { return properties_; }
    // In time order.
    const std::vector<Event>& events() const { return events_; }

    // The value at `time`: the first key before it, the last key after it,
    // linear (rotations: spherical) in between. Keys must not be empty.
    static glm::vec3 sample(const std::vector<Key<glm::vec3>>& keys, double time);
    static glm::quat sample(const std::vector<Key<glm::quat>>& keys, double time);
    static float sample(const std::vector<Key<float>>& keys, double time);

private:
    std::string name_;
    double length_ = 0.0;
    bool loop_ = false;
    std::vector<TransformTrack> transforms_;
    std::vector<PropertyTrack> properties_;
    std::vector<Event> events_;
};

}  // namespace engine
