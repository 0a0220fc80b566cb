#pragma once

#include <cstdint>
#include <limits>

namespace engine {

class ClipBinding;

// How far a playing clip has got: the clip seconds played in all (for
// normalized time), the time within the clip that is sampled, and up to
// where its events have fired.
class ClipTime {
public:
    // Back to the start. The clip does not move in the frame it is restarted
    // in (its events at time 0 still fire then), so it counts from the next one.
    void restart(std::uint64_t frame);
    // Moves `delta` clip seconds on, wrapping when `loop`, and fires the
    // events passed on the way through `events` (may be null). Returns false,
    // leaving everything to the new play, when an event changed `serial`.
    bool advance(double delta, std::uint64_t frame, double length, bool loop, ClipBinding* events,
                 const std::uint64_t& serial);

    double local() const { return local_; }
    double elapsed() const { return elapsed_; }
    // Plays completed plus the fraction of the current one; 1 for an empty clip.
    double normalized(double length) const { return length > 0.0 ? elapsed_ / length : 1.0; }
    bool reachedEnd(double length) const;

private:
    static constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();

    double elapsed_ = 0.0;
    double local_ = 0.0;
    double firedUpTo_ = kBeforeStart;
    std::uint64_t startFrame_ = 0;
};

}  // namespace engine
