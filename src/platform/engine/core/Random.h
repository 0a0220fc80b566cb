#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The engine's one random source. Seeded from the settings so that runs
// with the same inputs repeat exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1);
    ~Random();
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    void seed(std::uint64_t s);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    // Behind a pointer: <random> is large, and every component sees this header.
    struct Generator;
    std::unique_ptr<Generator> gen_;
};

}  // namespace engine
