#pragma once

#include <initializer_list>
#include <string_view>

namespace engine {

struct PrefWrite {
    std::string_view key;
    int value;
};

// The player's saved progress: 32-bit integers by text key. These four
// operations are all the game ever uses.
class PrefStore {
public:
    virtual ~PrefStore() = default;

    // The stored value, or `defaultValue` when the key was never written.
    virtual int read(std::string_view key, int defaultValue) const = 0;
    // Replaces any earlier value; durable once it returns.
    virtual void write(std::string_view key, int value) = 0;
    // Values that belong together (a purchase: the hero and the coins it
    // cost): all of them are saved or none, also when the run dies midway.
    virtual void writeTogether(std::initializer_list<PrefWrite> writes) = 0;
    // Afterwards every key reads as its default.
    virtual void eraseAll() = 0;
};

}  // namespace engine
