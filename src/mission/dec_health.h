#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace kits {
class AICharacter;
}

namespace mission {
class HitReaction;
}

namespace mission {

// A damage zone on an enemy: each "E_Plane" collider entering it takes
// 50 health from the enemy, and the enemy's HitReaction shows the blow.
class dec_health : public engine::Component {
public:
    static constexpr float kDamage = 50.0f;

    // Run-time state, not scene fields.
    engine::Ref<kits::AICharacter> E_control;

protected:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<HitReaction> reaction_;
};

}  // namespace mission
