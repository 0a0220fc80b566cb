#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {

using ListenerId = std::uint64_t;

// A list of listeners called in the order they were added. Listeners may be
// added or removed while the event is being invoked; the change counts from
// the next invoke. Invoking copies nothing: it runs per object per frame in
// the renderer.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId add(Listener listener) { return insert(std::move(listener), nullptr); }

    // The listener is skipped once `owner` has been destroyed, so an object
    // that dies before the event's source cannot be called into.
    ListenerId add(const Trackable& owner, Listener listener) { return insert(std::move(listener), &owner); }

    void remove(ListenerId id) {
        for (auto& e : entries_)
            if (e->id == id && !e->removedAt) e->removedAt = invokes_ + 1;
        compact();
    }
    void clear() {
        for (auto& e : entries_)
            if (!e->removedAt) e->removedAt = invokes_ + 1;
        compact();
    }
    // Listeners not removed (a guarded one counts until its owner has gone).
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e->removedAt ? 0 : 1;
        return n;
    }
    bool empty() const { return size() == 0; }

    void invoke(Args... args) const {
        forEachListener([&](const Listener& listener, const Trackable*) { listener(args...); });
    }

    // Calls `visit(listener, owner)` for each listener in order; `owner` is
    // nullptr for an unguarded one.
    template <class Visit>
    void forEachListener(Visit visit) const {
        const std::uint64_t invoke = ++invokes_;
        ++depth_;
        // By index up to today's count: what is added meanwhile waits for the next invoke.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = *entries_[i];
            if (e.removedAt && e.removedAt <= invoke) continue;
            const Trackable* owner = e.owner ? e.owner->target : nullptr;
            if (e.owner && !owner) continue;
            visit(e.listener, owner);
        }
        --depth_;
        compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        std::shared_ptr<Anchor> owner;
        // The first invoke that no longer sees it; 0 while it is listed.
        std::uint64_t removedAt = 0;
    };

    ListenerId insert(Listener listener, const Trackable* owner) {
        const ListenerId id = ++lastId_;
        // Entries live on the heap: a listener may add more while it runs.
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), owner ? owner->anchor() : nullptr}));
        return id;
    }
    void compact() const {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const auto& e) { return e->removedAt || (e->owner && !e->owner->target); });
    }

    mutable std::vector<std::unique_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
    mutable std::uint64_t invokes_ = 0;
    mutable int depth_ = 0;
};

}  // namespace engine
