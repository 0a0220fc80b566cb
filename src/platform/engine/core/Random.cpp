/*
 * Draws integers and floats from one 64-bit Mersenne Twister, so the seed and the order of calls
 * fix every result.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

struct Random::Generator {
    std::mt19937_64 engine;
};

Random::Random(std::uint64_t seed) : gen_(std::make_unique<Generator>(Generator{std::mt19937_64(seed)})) {}
Random::~Random() = default;

void Random::seed(std::uint64_t s) { gen_->engine.seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
    // Returns before drawing, so an empty range doesn't advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Plain modulo keeps the sequence identical across standard libraries,
    // which the distributions do not promise.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // For range(-2, 3) the span is 5, and a draw of 13 gives -2 + 3 = 1.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(gen_->engine() % span));
}

float Random::range(float minInclusive, float maxInclusive) {
    // The top 53 bits fit a double exactly; dividing by 2^53 - 1 lets unit reach 1.
    double unit = static_cast<double>(gen_->engine() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace engine
