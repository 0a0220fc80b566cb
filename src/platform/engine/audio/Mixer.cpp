/*
 * Sums the current voices into the output buffer. setVoices() and mix() share playing_ under one
 * mutex, so a buffer is mixed from one whole voice list; the master volume is atomic and needs no
 * lock.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {

void Mixer::setMasterVolume(float volume) { master_.store(std::clamp(volume, 0.0f, 1.0f)); }

void Mixer::setVoices(std::span<const Voice> voices) {
    std::lock_guard lock(mutex_);
    next_.clear();
    for (const Voice& v : voices) {
        auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice.id == v.id; });
        // A kept voice still takes the new gain, loop and pause values. Carrying `finished` over
        // stops a clip that has ended from sounding again.
        if (it != playing_.end() && it->voice.start == v.start && it->voice.clip == v.clip) {
            next_.push_back({v, it->position, it->finished});
        } else {
            next_.push_back({v, 0.0, false});
        }
    }
    std::swap(playing_, next_);
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    const float master = master_.load();
    for (Playing& p : playing_) {
        const AudioClip* clip = p.voice.clip;
        if (p.finished || p.voice.paused || !clip || clip->samples.empty()) continue;
        const auto length = static_cast<double>(clip->samples.size());
        // Clip samples per output frame: a 24000 Hz clip at 48000 Hz output moves 0.5, so each
        // sample is used twice.
        const double step = static_cast<double>(clip->sampleRate) / sampleRate_;
        // A muted voice runs on silently, so that it keeps its place.
        const float gain = p.voice.gain * master;
        for (std::size_t f = 0; f < frames; ++f) {
            if (p.position >= length) {
                if (!p.voice.loop) {
                    p.finished = true;
                    break;
                }
                // Takes off whole lengths and keeps the fraction: with length 100, position 250.5
                // becomes 50.5.
                p.position -= length * static_cast<double>(static_cast<std::size_t>(p.position / length));
            }
            const float sample = clip->samples[static_cast<std::size_t>(p.position)] * gain;
            out[f * kChannels] += sample;
            out[f * kChannels + 1] += sample;
            p.position += step;
        }
    }
    // Clamped only after all voices are summed, so 0.7 + 0.6 comes out as 1.0.
    for (std::size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
