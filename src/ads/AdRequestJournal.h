#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/World.h"

namespace ads {

// The latest ad requests of the run, in order, with their game time, and how
// many of each the run made: what tests and the debug overlay look at. A
// long session makes one every few seconds, so only the latest are kept.
class AdRequestJournal final : public engine::WorldSystem {
public:
    static constexpr std::size_t kKeptEntries = 512;

    struct Entry {
        std::string request;
        double time;
    };

    void record(std::string request, double time);
    const std::deque<Entry>& entries() const { return entries_; }
    // Of the whole run, also of requests no longer kept.
    int count(std::string_view request) const;
    void clear();

    static AdRequestJournal& of(engine::World& world);

private:
    std::deque<Entry> entries_;
    std::map<std::string, int, std::less<>> counts_;
};

}  // namespace ads
