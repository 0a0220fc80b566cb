/*
 * Counts journal entries by request name and finds a world's journal, adding it on first use.
 */
#include "ads/AdRequestJournal.h"

#include <algorithm>

namespace ads {

// The match is exact, case included; a name never recorded gives 0.
int AdRequestJournal::count(std::string_view request) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.request == request; }));
}

AdRequestJournal& AdRequestJournal::of(engine::World& world) {
    if (auto* journal = world.system<AdRequestJournal>()) return *journal;
    return world.addSystem<AdRequestJournal>();
}

}  // namespace ads
