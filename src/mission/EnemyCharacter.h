#pragma once

#include <cstdint>

#include "engine/core/Trackable.h"
#include "kits/ai/AICharacter.h"

namespace level {
class vGameController;
}

namespace mission {

// The game's enemy: the kit's AI character, whose health routine books each
// defeat once (the level controller's counters, coins, dead mark). While the
// mission waits for the player it holds its ground and does not attack.
// Enemies on a layer of their own (not the default one) neither touch nor
// trigger one another: the crowd's separation keeps them apart.
class EnemyCharacter : public kits::AICharacter {
public:
    static void bind(engine::Binder<EnemyCharacter>& binder);

    static constexpr int kDefaultLayer = 0;

    // Coins paid into "Score" at this enemy's defeat.
    std::int32_t score = 100;

protected:
    void start() override;
    void fixedUpdate() override;
    void healthRoutine(double dt) override;
    // A hit on the hero's car lands on the hero driving it.
    kits::ThirdPersonMotor* victimOf(engine::GameObject& target) override;

private:
    void bookDefeat();
    void keepOwnKindApart();

    engine::Ref<level::vGameController> controller_;
};

}  // namespace mission
