#pragma once

#include "engine/core/Trackable.h"
#include "mission/PlayerTrigger.h"

namespace mission {

// Gives back the charge of power 1: shows its charge button.
class bottle_1 : public PlayerTrigger {
public:
    static void bind(engine::Binder<bottle_1>& binder);

    static constexpr double kRemovalDelay = 0.2;
    engine::Ref<engine::GameObject> power1;

protected:
    void heroEntered() override;
};

}  // namespace mission
