#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {

using ListenerId = std::uint64_t;

// A list of listeners called in the order they were added. Listeners may be
// added or removed while the event is being invoked; the change counts from
// the next invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        auto id = ++lastId_;
        listeners_.push_back({id, std::move(listener), nullptr, false});
        return id;
    }

    // The listener is skipped once `owner` has been destroyed, so an object
    // that dies before the event's source cannot be called into.
    ListenerId add(const Trackable& owner, Listener listener) {
        auto id = ++lastId_;
        listeners_.push_back({id, std::move(listener), owner.anchor(), true});
        return id;
    }

    void remove(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }

    void invoke(Args... args) const {
        auto snapshot = listeners_;
        for (const auto& entry : snapshot) {
            if (entry.guarded && !(entry.owner && entry.owner->target)) continue;
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        std::shared_ptr<Anchor> owner;
        bool guarded;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
