#pragma once

#include "engine/core/Component.h"

namespace mission {

// Ends the mission at once: records it completed and goes to the start-up scene.
class missionComplete : public engine::Component {
public:
    void LevelComplete();
};

}  // namespace mission
