#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace kits {
class AICharacter;
}

namespace mission {

// Removes a defeated enemy's object 5 s after the first frame at or below 0 health.
class destroy_enemy : public engine::Component {
public:
    static constexpr double kRemovalDelay = 5.0;

    // Run-time state, not scene fields.
    engine::Ref<kits::AICharacter> E_control;

protected:
    void start() override;
    void lateUpdate() override;
};

}  // namespace mission
