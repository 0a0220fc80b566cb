#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// The set of touching trigger pairs, step by step. Each step's touches are
// de-duplicated and compared with the last step's to give the contacts that
// began and ended. Pairs are keyed by collider serials, which also fixes the
// order in which changes are reported.
class TriggerContacts {
public:
    struct Pair {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        Collider* first = nullptr;   // the collider with serial `low`
        Collider* second = nullptr;  // the collider with serial `high`
    };
    struct Change {
        Pair pair;
        bool began = false;
    };

    void touch(Collider& a, std::uint64_t serialA, Collider& b, std::uint64_t serialB);
    // Ends the step: appends began and ended contacts to `out` (cleared first).
    void finish(std::vector<Change>& out);
    // Drops every pair with this collider, reporting nothing.
    void forget(std::uint64_t serial);
    std::size_t size() const { return last_.size(); }

private:
    std::vector<Pair> now_;
    std::vector<Pair> last_;
};

}  // namespace engine
