#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Hooks a component on an object gives the renderer: called only while
// their owner is active and enabled. Unlike Event, invoking does not copy
// the list (it runs per object per frame); adding or removing during a call
// is safe and counts from the next call.
template <class... Args>
class RenderCallbacks {
public:
    using Callback = std::function<void(Args...)>;

    RenderCallbacks() = default;
    RenderCallbacks(const RenderCallbacks&) = delete;
    RenderCallbacks& operator=(const RenderCallbacks&) = delete;

    ListenerId add(Component& owner, Callback callback) {
        entries_.push_back(std::make_unique<Entry>(Entry{++lastId_, Ref<Component>(owner),
                                                         std::move(callback), false}));
        return lastId_;
    }
    void remove(ListenerId id) {
        for (auto& e : entries_)
            if (e->id == id) e->removed = true;
        compact();
    }
    bool empty() const { return entries_.empty(); }

    void invoke(Args... args) {
        forEach([&](const Callback& c) { c(args...); });
    }
    // Calls `visit(callback)` for each live entry, in the order they were added.
    template <class Visit>
    void forEach(Visit visit) {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            if (e.removed) continue;
            Component* owner = e.owner.get();
            if (!owner) {
                e.removed = true;
                continue;
            }
            if (owner->isActiveAndEnabled()) visit(e.callback);
        }
        --depth_;
        compact();
    }

private:
    struct Entry {
        ListenerId id;
        Ref<Component> owner;
        Callback callback;
        bool removed;
    };
    void compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
