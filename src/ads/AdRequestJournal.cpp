/*
 * Keeps a bounded queue of recent requests beside running totals per request text, as a system the
 * world gains on first use.
 */
#include "ads/AdRequestJournal.h"

namespace ads {

void AdRequestJournal::record(std::string request, double time) {
    // Counted first, because the push below moves the string away.
    ++counts_[request];
    if (entries_.size() == kKeptEntries) entries_.pop_front();
    entries_.push_back({std::move(request), time});
}

int AdRequestJournal::count(std::string_view request) const {
    const auto found = counts_.find(request);
    return found == counts_.end() ? 0 : found->second;
}

void AdRequestJournal::clear() {
    entries_.clear();
    counts_.clear();
}

AdRequestJournal& AdRequestJournal::of(engine::World& world) {
    if (auto* journal = world.system<AdRequestJournal>()) return *journal;
    return world.addSystem<AdRequestJournal>();
}

}  // namespace ads
