#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Adds the playing voices up into interleaved stereo floats. The game thread
// sets the voices once a frame; the audio thread calls mix().
class Mixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kSampleRate = 48000;

    struct Voice {
        std::uint64_t id = 0;
        // Not owned; clips outlive the mixer.
        const AudioClip* clip = nullptr;
        float gain = 1.0f;
        bool loop = false;
        // A new value restarts the clip from its beginning.
        int start = 0;
        // Silent and held at its place in the clip (the game paused).
        bool paused = false;
    };

    explicit Mixer(int sampleRate = kSampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    // The voices that sound from now on. One keeps its place in its clip
    // while its id and start stay the same; absent ones stop.
    void setVoices(std::span<const Voice> voices);
    void setMasterVolume(float volume);
    float masterVolume() const { return master_.load(); }

    // Writes `frames` stereo frames (2 × frames floats), clamped to -1..1.
    void mix(float* out, std::size_t frames);

private:
    struct Playing {
        Voice voice;
        double position = 0.0;
        bool finished = false;
    };

    std::mutex mutex_;
    std::vector<Playing> playing_;
    std::vector<Playing> next_;
    std::atomic<float> master_{1.0f};
    int sampleRate_;
};

}  // namespace engine
