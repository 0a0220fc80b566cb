#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sound inside a clip: a wave whose pitch glides (exponentially) from
// fromHz to toHz, rising linearly over `attack` and then fading to nothing
// at its end, faster for a higher `curve`.
struct Tone {
    Wave wave = Wave::Sine;
    float fromHz = 440.0f;
    float toHz = 440.0f;
    double at = 0.0;
    double length = 0.1;
    float gain = 1.0f;
    double attack = 0.002;
    float curve = 2.0f;
    // Noise only: one-pole smoothing 0..1 (1 leaves it raw, small is a rumble).
    float smoothing = 1.0f;
    // Loudness wobble: rate and depth 0..1.
    float tremoloHz = 0.0f;
    float tremoloDepth = 0.0f;
};

// A clip of `seconds` holding the tones, scaled so that its loudest sample
// is `peak`. Noise comes from `seed`, so a clip is the same on every run.
AudioClip synthesize(std::span<const Tone> tones, double seconds, float peak, int sampleRate, std::uint32_t seed = 1);

}  // namespace engine
