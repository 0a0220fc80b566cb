#pragma once

#include <cstdint>

namespace engine {

// The clock as components see it. Game time follows the time scale; the
// unscaled values follow the real (or, headless, the fixed) frame time.
struct Time {
    static constexpr double fixedDeltaTime = 0.02;
    static constexpr double maximumDeltaTime = 1.0 / 3.0;
    // Waits and deadlines compare game time with this slack so that summed
    // frame times (1/60 + 1/60 + ...) reach round targets exactly.
    static constexpr double epsilon = 1e-9;

    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
