/*
 * Gathers touching pairs through a step, then finish() sorts them, drops repeats and merges them
 * with the previous step's sorted pairs to report the differences. The current list then becomes
 * the previous one.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>

namespace engine {

namespace {
bool before(const TriggerContacts::Pair& a, const TriggerContacts::Pair& b) {
    return a.low != b.low ? a.low < b.low : a.high < b.high;
}
bool same(const TriggerContacts::Pair& a, const TriggerContacts::Pair& b) { return a.low == b.low && a.high == b.high; }
}  // namespace

void TriggerContacts::touch(Collider& a, std::uint64_t serialA, Collider& b, std::uint64_t serialB) {
    if (serialA == serialB) return;
    // The smaller serial goes first, so touches (7, 3) and (3, 7) both become low 3, high 7 and
    // count as one pair.
    if (serialA < serialB)
        now_.push_back({serialA, serialB, &a, &b});
    else
        now_.push_back({serialB, serialA, &b, &a});
}

void TriggerContacts::finish(std::vector<Change>& out) {
    out.clear();
    std::sort(now_.begin(), now_.end(), before);
    now_.erase(std::unique(now_.begin(), now_.end(), same), now_.end());
    std::size_t i = 0;
    std::size_t j = 0;
    // With last_ holding 1-2 and 1-3, and now_ holding 1-3 and 2-4, this reports 1-2 ended, passes
    // over 1-3 and reports 2-4 began.
    while (i < now_.size() || j < last_.size()) {
        if (j == last_.size() || (i < now_.size() && before(now_[i], last_[j]))) {
            out.push_back({now_[i++], true});
        } else if (i == now_.size() || before(last_[j], now_[i])) {
            out.push_back({last_[j++], false});
        } else {
            ++i;
            ++j;
        }
    }
    // Swap keeps both buffers' capacity: no allocation in a steady state.
    last_.swap(now_);
    now_.clear();
}

void TriggerContacts::forget(std::uint64_t serial) {
    const auto involves = [serial](const Pair& p) { return p.low == serial || p.high == serial; };
    // Erasing keeps the remaining order, which the next merge needs from last_.
    std::erase_if(last_, involves);
    std::erase_if(now_, involves);
}

}  // namespace engine
