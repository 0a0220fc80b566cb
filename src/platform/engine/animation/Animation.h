#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationRig.h"
#include "engine/animation/ClipBinding.h"
#include "engine/animation/ClipTime.h"
#include "engine/animation/Pose.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;

// Plays one clip on its object, without a state machine: a door that opens,
// a gauge that refills. With `playAutomatically` it plays from the start each
// time it is switched on (the component or its object).
class Animation : public Component {
public:
    static void bind(engine::Binder<Animation>& binder);

    std::string clip;
    bool playAutomatically = true;
    // Plays on real time: on while the game is paused or slowed (menus).
    bool unscaledTime = false;

    // From the start, at once.
    void play();
    // Holds the pose where it is.
    void stop();
    // False once a one-shot clip has reached its end (it stays on its last frame).
    bool isPlaying() const { return playing_; }
    // A named float of the clip ("channel" property tracks).
    float floatChannel(std::string_view name, float fallback = 0.0f) const;

    // One animation step, from the AnimationSystem.
    void step(double dt);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool bindClip();

    AnimationSystem* system_ = nullptr;
    std::optional<AnimationRig> rig_;
    // Shared so that a step firing its events keeps it alive while an event
    // plays another clip.
    std::shared_ptr<ClipBinding> binding_;
    std::optional<std::string> boundClip_;
    ClipTime time_;
    Pose pose_;
    bool playing_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
