/*
 * Turns the touches reported during a step into contacts that began or ended. touch() stamps each
 * pair with the current step; finish() reports pairs with an older stamp as ended, then advances
 * the step.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>

namespace engine {

void TriggerContacts::touch(Collider& a, std::uint64_t serialA, Collider& b, std::uint64_t serialB) {
    if (serialA == serialB) return;
    // Ordered by serial, so (7, 3) and (3, 7) share one entry.
    const Pair pair = serialA < serialB ? Pair{serialA, serialB, &a, &b} : Pair{serialB, serialA, &b, &a};
    const auto [at, fresh] = touching_.try_emplace(Key{pair.low, pair.high}, Touching{pair, step_});
    if (fresh) {
        began_.push_back(pair);
        return;
    }
    at->second.step = step_;
}

void TriggerContacts::finish(std::vector<Change>& out) {
    out.clear();
    for (const Pair& pair : began_) out.push_back({pair, true});
    began_.clear();
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.step == step_) {
            ++it;
            continue;
        }
        out.push_back({it->second.pair, false});
        it = touching_.erase(it);
    }
    ++step_;
    // Hash order is arbitrary; sorting by serials makes the report order repeatable.
    std::sort(out.begin(), out.end(), [](const Change& a, const Change& b) {
        return a.pair.low != b.pair.low ? a.pair.low < b.pair.low : a.pair.high < b.pair.high;
    });
}

// Clears both containers, since each holds raw pointers to the collider.
void TriggerContacts::forget(std::uint64_t serial) {
    std::erase_if(touching_, [serial](const auto& entry) { return entry.first.low == serial || entry.first.high == serial; });
    std::erase_if(began_, [serial](const Pair& p) { return p.low == serial || p.high == serial; });
}

}  // namespace engine
