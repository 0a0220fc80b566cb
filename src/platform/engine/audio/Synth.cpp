/*
 * Renders tones into one buffer and then scales the whole to the requested peak. addTone() adds to
 * what is already there, so tones may overlap. All tones of a clip draw from one noise generator,
 * which makes their order part of the result.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A small local generator: the world's random source stays untouched.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1..1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float waveAt(Wave wave, double phase, Noise& noise) {
    switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    // Starts at 1, falls to -1 at phase 0.5 and climbs back.
    case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case Wave::Noise: return noise.next();
    }
    return 0.0f;
}

void addTone(std::vector<float>& out, const Tone& tone, int sampleRate, Noise& noise) {
    const auto first = static_cast<std::size_t>(std::max(0.0, tone.at) * sampleRate);
    const auto count = static_cast<std::size_t>(std::max(0.0, tone.length) * sampleRate);
    if (count == 0 || first >= out.size()) return;
    const std::size_t end = std::min(out.size(), first + count);
    const double from = std::max(1.0f, tone.fromHz);
    // The factor per sample that, applied `count` times, turns `from` into `toHz`. Holding both at
    // 1 Hz or more keeps the division and the root valid.
    const double glide = std::pow(std::max(1.0f, tone.toHz) / from, 1.0 / static_cast<double>(count));
    // At least one sample, so the division by `attack` below is valid even for a zero attack.
    const auto attack = static_cast<double>(std::max(1.0, tone.attack * sampleRate));
    double hz = from;
    double phase = 0.0;
    float smoothed = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
        const auto n = static_cast<double>(i - first);
        const double rest = 1.0 - n / static_cast<double>(count);
        // Halfway through a tone, curve 2 leaves 0.25 of the level and curve 1 leaves 0.5.
        double envelope = n < attack ? n / attack : std::pow(rest, tone.curve);
        if (tone.tremoloDepth > 0.0f) {
            const double wobble = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * tone.tremoloHz * n / sampleRate);
            envelope *= 1.0 - tone.tremoloDepth * wobble;
        }
        float sample = waveAt(tone.wave, phase, noise);
        // Each step moves the running value by a share of its distance to the new sample; at 1 it
        // simply follows the input.
        if (tone.wave == Wave::Noise) sample = smoothed += tone.smoothing * (sample - smoothed);
        out[i] += static_cast<float>(sample * envelope) * tone.gain;
        phase += hz / sampleRate;
        // waveAt() expects a phase from 0 up to 1, so whole cycles are dropped.
        phase -= std::floor(phase);
        hz *= glide;
    }
}

}  // namespace

AudioClip synthesize(std::span<const Tone> tones, double seconds, float peak, int sampleRate, std::uint32_t seed) {
    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.samples.assign(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate), 0.0f);
    Noise noise(seed);
    for (const Tone& tone : tones) addTone(clip.samples, tone, sampleRate, noise);
    float loudest = 0.0f;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    // A silent clip has no peak to scale by; dividing would be by zero.
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& s : clip.samples) s *= scale;
    }
    return clip;
}

}  // namespace engine
