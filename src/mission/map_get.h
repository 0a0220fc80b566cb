#pragma once

#include "engine/core/Trackable.h"
#include "mission/PlayerTrigger.h"

namespace mission {

// The map: releases a group of enemies.
class map_get : public PlayerTrigger {
public:
    static void bind(engine::Binder<map_get>& binder);

    engine::Ref<engine::GameObject> New_Enemies;

protected:
    void heroEntered() override;
};

}  // namespace mission
