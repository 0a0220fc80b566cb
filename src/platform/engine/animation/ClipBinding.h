#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Pose.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;

// A clip tied to one animated object (AnimationRig::bind): the rig channel of
// each track and the component each event calls, found once and found again
// only when they have gone.
class ClipBinding {
public:
    ClipBinding() = default;

    const AnimationClip* clip() const { return clip_.get(); }
    double length() const { return clip_ ? clip_->length() : 0.0; }
    bool loop() const { return clip_ && clip_->loop(); }

    // Sets this clip's channels in `out` to their values at `time`.
    void sample(double time, Pose& out) const;
    // Calls, in time order, the events with after < time <= upTo (both ends
    // within Time::epsilon). Stops and returns false as soon as a call has
    // changed `serial`: the method played something else.
    bool fire(double after, double upTo, const std::uint64_t& serial);

private:
    friend class AnimationRig;

    struct TrackChannels {
        int position = -1;
        int rotation = -1;
        int scale = -1;
    };
    // The same binding a scene file makes for a button, found by method name.
    struct EventTarget {
        SceneEvent::Binding binding;
        bool warned = false;
    };

    // Finds the first component of the animated object with the method.
    bool resolve(std::size_t event);
    void warnOnce(std::size_t event, const std::string& problem);

    std::shared_ptr<const AnimationClip> clip_;
    GameObject* root_ = nullptr;
    std::vector<TrackChannels> transforms_;
    std::vector<int> properties_;
    std::vector<EventTarget> events_;
};

}  // namespace engine
