/*
 * Plays one clip by binding it to a rig, sampling the binding into a reused pose and applying that
 * pose. Enabling joins the world's animation system and may start playing; disabling leaves it.
 * play shows the first frame at once, and each later step advances the time, then samples and
 * applies again. play and stop both change the serial that step hands to the time.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Animation::onEnable() {
    system_ = &ensureAnimation(world());
    system_->add(*this);
    // Without a clip yet (made by code), nothing to play; scene files must name one.
    if (playAutomatically && !clip.empty()) play();
}

void Animation::onDisable() {
    if (system_) system_->remove(*this);
}

bool Animation::bindClip() {
    // An unchanged name keeps the earlier binding, so replaying needs no new lookup and an empty
    // name is warned about once, not at each play.
    if (boundClip_ == clip) return binding_->clip() != nullptr;
    boundClip_ = clip;
    if (!rig_) rig_.emplace(gameObject());
    std::shared_ptr<const AnimationClip> loaded;
    if (clip.empty())
        world().log().warning("Animation: [" + gameObject().path() + "] Animation has no clip");
    else
        loaded = ensureAnimation(world()).clip(clip, gameObject());
    binding_ = std::make_shared<ClipBinding>(rig_->bind(std::move(loaded)));
    return binding_->clip() != nullptr;
}

void Animation::play() {
    ++serial_;
    playing_ = bindClip();
    if (!playing_) return;
    time_.restart(world().time().frameCount);
    pose_.clear();
    binding_->sample(0.0, pose_);
    rig_->apply(pose_);
}

void Animation::stop() {
    ++serial_;
    playing_ = false;
}

void Animation::step(double dt) {
    if (!playing_) return;
    const std::shared_ptr<ClipBinding> binding = binding_;
    if (!time_.advance(dt, world().time().frameCount, binding->length(), binding->loop(), binding.get(), serial_))
        return;
    pose_.clear();
    binding->sample(time_.local(), pose_);
    rig_->apply(pose_);
    // A one-shot clip stops only after its last pose has been applied, so that pose is the one
    // that stays.
    if (!binding->loop() && time_.reachedEnd(binding->length())) playing_ = false;
}

float Animation::floatChannel(std::string_view name, float fallback) const {
    return rig_ ? rig_->namedFloat(name, fallback) : fallback;
}

void Animation::bind(engine::Binder<Animation>& binder) {
    binder.field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("unscaledTime", &Animation::unscaledTime)
        .method("play", &Animation::play)
        .method("stop", &Animation::stop)
        .validate(
            [](const Animation& a) -> std::string { return a.clip.empty() ? "an Animation needs a \"clip\"" : ""; });
}

}  // namespace engine
