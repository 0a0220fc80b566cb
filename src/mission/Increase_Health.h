#pragma once

#include "mission/PlayerTrigger.h"

namespace kits {
class ThirdPersonMotor;
}

namespace mission {

// A health pickup. The heal waits in one class-wide flag, so two pickups in
// the same frame heal once.
class Increase_Health : public PlayerTrigger {
public:
    static constexpr float kHeal = 15.0f;
    static inline bool increasehealth = false;

    // The hero's per-frame check: heals once if a pickup is pending.
    static void consumePending(kits::ThirdPersonMotor& hero);

protected:
    void heroEntered() override;
};

}  // namespace mission
