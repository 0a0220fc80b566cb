#pragma once

#include "engine/core/Trackable.h"
#include "mission/PlayerTrigger.h"

namespace mission {

// Gives back the charge of power 2: shows its charge button.
class bottle_2 : public PlayerTrigger {
public:
    static void bind(engine::Binder<bottle_2>& binder);

    static constexpr double kRemovalDelay = 0.2;
    engine::Ref<engine::GameObject> power2;

protected:
    void heroEntered() override;
};

}  // namespace mission
