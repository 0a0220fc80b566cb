#pragma once

#include <vector>

namespace engine {

// A sound in memory: mono samples -1..1 at a sample rate.
struct AudioClip {
    int sampleRate = 48000;
    std::vector<float> samples;

    double duration() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace engine
