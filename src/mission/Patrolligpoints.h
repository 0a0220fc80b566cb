#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace kits {
class AICharacter;
}

namespace navigation {
class NavAgent;
}

namespace mission {

// Drives the navigation agent on its object through waypoints: once in
// order (then halts for good), or from random waypoint to random waypoint.
// While an enemy AI on the same object is engaged, the patrol gives way.
class Patrolligpoints : public engine::Component {
public:
    static void bind(engine::Binder<Patrolligpoints>& binder);

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    std::int32_t number = 0;
    float speed = 1.0f;
    bool Stop = false;
    bool sequenced = false;
    std::int32_t StoppingDistance = 1;

protected:
    void start() override;
    void update() override;

private:
    void driveToCurrent();
    void haltForGood();
    int randomIndex();

    bool aiEngaged() const;

    engine::Ref<navigation::NavAgent> agent_;
    engine::Ref<kits::AICharacter> ai_;
};

}  // namespace mission
