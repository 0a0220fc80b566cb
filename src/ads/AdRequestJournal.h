#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace ads {

// Every ad request of the run, in order, with its game time: what tests and
// the debug overlay look at.
class AdRequestJournal final : public engine::WorldSystem {
public:
    struct Entry {
        std::string request;
        double time;
    };

    void record(std::string request, double time) { entries_.push_back({std::move(request), time}); }
    const std::vector<Entry>& entries() const { return entries_; }
    int count(std::string_view request) const;
    void clear() { entries_.clear(); }

    static AdRequestJournal& of(engine::World& world);

private:
    std::vector<Entry> entries_;
};

}  // namespace ads
