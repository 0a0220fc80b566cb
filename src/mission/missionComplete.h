#pragma once

#include "engine/core/Component.h"

namespace mission {

// Ends the mission at once: records it completed and goes to the start-up scene.
class missionComplete : public engine::Component {
public:
    static void bind(engine::Binder<missionComplete>& binder);

    void LevelComplete();
};

}  // namespace mission
