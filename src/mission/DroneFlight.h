#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace mission {

class EnemyCharacter;

// A flying enemy: its feet follow the navigation mesh like any enemy's, while
// its `body` (model, hit zone, gun) hovers out of a standing giant's reach.
// A hero in the air is met at its own height; a defeated drone drops.
class DroneFlight : public engine::Component {
public:
    engine::Ref<engine::GameObject> body;
    // Above its feet while the hero stands on the ground.
    float hoverHeight = 26.0f;
    // Above a flying hero's feet.
    float meetHeight = 6.0f;
    // Never lower than this above its feet while alive.
    float lowestHeight = 4.0f;
    float climbRate = 8.0f;
    float fallRate = 18.0f;

    // The body's height above the drone's feet now.
    float height() const;
    // Where the body is headed, above the drone's feet.
    float wantedHeight() const;

protected:
    void start() override;
    void fixedUpdate() override;

private:
    engine::Ref<EnemyCharacter> enemy_;
};

}  // namespace mission
