#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace mission {

// The prison door: opens when exactly four enemies are down.
class door_check : public engine::Component {
public:
    static void bind(engine::Binder<door_check>& binder);

    static constexpr int kDefeatsToOpen = 4;
    engine::Ref<engine::GameObject> prisoner;
    engine::Ref<engine::GameObject> Cage;
    bool ok = false;

protected:
    void update() override;
};

}  // namespace mission
