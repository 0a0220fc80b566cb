#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Hooks a component on an object gives the renderer: an Event whose
// listeners are called only while their owner is active and enabled.
template <class... Args>
class RenderCallbacks {
public:
    using Callback = typename Event<Args...>::Listener;

    ListenerId add(Component& owner, Callback callback) { return event_.add(owner, std::move(callback)); }
    void remove(ListenerId id) { event_.remove(id); }
    bool empty() const { return event_.empty(); }

    void invoke(Args... args) const {
        forEach([&](const Callback& c) { c(args...); });
    }
    // Calls `visit(callback)` for each callback whose owner is active and
    // enabled, in the order they were added.
    template <class Visit>
    void forEach(Visit visit) const {
        event_.forEachListener([&](const Callback& callback, const Trackable* owner) {
            // add() takes only components as owners.
            if (static_cast<const Component*>(owner)->isActiveAndEnabled()) visit(callback);
        });
    }

private:
    Event<Args...> event_;
};

}  // namespace engine
