/*
 * Keeps a sound's playing flag and play count, and hands the source to the world's audio system on
 * each play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Binder.h"

namespace engine {

void AudioSource::play() {
    // An inactive or disabled source ignores play, leaving flag and count unchanged.
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    ++playCount_;
    // Without an audio system the source still counts as playing.
    if (auto* audio = world().system<AudioSystem>()) audio->track(*this);
}

void AudioSource::stop() { playing_ = false; }

void AudioSource::setVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::bind(engine::Binder<AudioSource>& binder) {
    binder.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute);
}

}  // namespace engine
