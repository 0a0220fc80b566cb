/*
 * Advances a clip's clock and fires the events it passes, splitting a step that crosses the end of
 * a looping clip into one event window per pass.
 */
#include "engine/animation/ClipTime.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ClipBinding.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A tiny looping clip under a huge step must not spin for long.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

void ClipTime::restart(std::uint64_t frame) {
    elapsed_ = 0.0;
    local_ = 0.0;
    firedUpTo_ = kBeforeStart;
    startFrame_ = frame;
}

bool ClipTime::reachedEnd(double length) const { return elapsed_ >= length - Time::epsilon; }

// With length 1.0, a step from 0.9 by 0.3 fires the events after 0.9 up to 1.0, wraps to 0.2, then
// fires those from the start up to 0.2.
bool ClipTime::advance(double delta, std::uint64_t frame, double length, bool loop, ClipBinding* events,
                       const std::uint64_t& serial) {
    if (frame == startFrame_) delta = 0.0;
    const auto fire = [&](double upTo) { return !events || events->fire(firedUpTo_, upTo, serial); };
    elapsed_ += delta;
    if (length <= 0.0) {
        if (!fire(0.0)) return false;
        firedUpTo_ = 0.0;
        return true;
    }
    local_ += delta;
    if (loop) {
        for (int pass = 0; local_ >= length - Time::epsilon; ++pass) {
            if (pass == kMaxLoopsPerStep) {
                local_ = std::fmod(local_, length);
                break;
            }
            // Returns before writing anything more, because the called method may have restarted
            // this very clock.
            if (!fire(length)) return false;
            local_ = std::max(0.0, local_ - length);
            firedUpTo_ = kBeforeStart;
        }
    } else {
        local_ = std::min(local_, length);
    }
    if (!fire(local_)) return false;
    firedUpTo_ = local_;
    return true;
}

}  // namespace engine
