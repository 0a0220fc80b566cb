#pragma once

#include "engine/core/Trackable.h"
#include "mission/PlayerTrigger.h"

namespace mission {

// A zone that calls the police once: it switches its own box collider off.
class police_active : public PlayerTrigger {
public:
    static void bind(engine::Binder<police_active>& binder);

    engine::Ref<engine::GameObject> Police_Man_Enemies;

protected:
    void heroEntered() override;
};

}  // namespace mission
