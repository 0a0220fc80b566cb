/*
 * Keeps channel values beside per-channel flags; clear() resets only the flags, so has() decides
 * whether value() is current.
 */
#include "engine/animation/Pose.h"

#include <algorithm>

namespace engine {

void Pose::set(std::size_t channel, const glm::vec4& value) {
    if (channel >= values_.size()) {
        values_.resize(channel + 1, glm::vec4(0.0f));
        set_.resize(channel + 1, 0);
    }
    values_[channel] = value;
    set_[channel] = 1;
}

void Pose::clear() { std::fill(set_.begin(), set_.end(), std::uint8_t{0}); }

// has() checks bounds, so the three poses may differ in size.
void Pose::fillFrom(const Pose& source, const Pose& where) {
    for (std::size_t i = 0; i < where.size(); ++i)
        if (where.has(i) && !has(i) && source.has(i)) set(i, source.value(i));
}

}  // namespace engine
