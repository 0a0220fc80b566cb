#pragma once

#include <cstdint>

#include "kits/ai/AICharacter.h"

namespace mission {

// The game's enemy: the kit's AI character, whose health routine books each
// defeat once (the level controller's counters, coins, dead mark).
class EnemyCharacter : public kits::AICharacter {
public:
    // Coins paid into "Score" at this enemy's defeat.
    std::int32_t score = 100;

protected:
    void healthRoutine(double dt) override;

private:
    void bookDefeat();
};

}  // namespace mission
