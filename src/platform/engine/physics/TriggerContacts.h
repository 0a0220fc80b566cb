#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;

// The set of touching trigger pairs, step by step. Each step's touches are
// de-duplicated and compared with the last step's to give the contacts that
// began and ended. Pairs are keyed by collider serials, which also fixes the
// order in which changes are reported. The pairs are kept hashed: a step
// costs its touches, and only the changes are sorted.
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
    std::size_t size() const { return touching_.size(); }

private:
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<std::uint64_t>{}(k.low * 0x9E3779B97F4A7C15ull ^ k.high); }
    };
    struct Touching {
        Pair pair;
        std::uint64_t step = 0;  // the last step that touched it
    };

    // The pairs touching as of the last finish, and those touched since.
    std::unordered_map<Key, Touching, KeyHash> touching_;
    std::vector<Pair> began_;
    std::uint64_t step_ = 1;
};

}  // namespace engine
