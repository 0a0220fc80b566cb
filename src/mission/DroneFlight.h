#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace mission {

class EnemyCharacter;

// A flying enemy: its feet follow the navigation mesh like any enemy's, while
// its `body` (model, hit zone, gun) hovers out of a standing giant's reach.
// A hero in the air is met face to face, `meetDistance` away at
// `meetHeight` over its feet; a defeated drone drops.
class DroneFlight : public engine::Component {
public:
    static void bind(engine::Binder<DroneFlight>& binder);

    engine::Ref<engine::GameObject> body;
    // Above its feet while the hero stands on the ground.
    float hoverHeight = 26.0f;
    // Above a flying hero's feet, and how far from it.
    float meetHeight = 6.0f;
    float meetDistance = 10.0f;
    // Never lower than this above its feet while alive.
    float lowestHeight = 4.0f;
    float climbRate = 8.0f;
    float fallRate = 18.0f;

    // The body's height above the drone's feet now.
    float height() const;
    // Where the body is headed, in the world.
    glm::vec3 wantedPosition() const;

protected:
    void start() override;
    void fixedUpdate() override;

private:
    float hoverUnder(const glm::vec3& feet) const;

    engine::Ref<EnemyCharacter> enemy_;
};

}  // namespace mission
