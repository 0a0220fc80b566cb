#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class GameObject;
}

namespace level {

// The settings of one mission, inside its level object: how many enemies to
// defeat, the time limit, where the hero starts.
class level_setting : public engine::Component {
public:
    static void bind(engine::Binder<level_setting>& binder);

    std::int32_t enemies = 1;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> Position;
    // The mission being played: copied at start, counted down by the level controller.
    static inline std::int32_t enemies_count = 0;
    static inline float missiontime = 0.0f;
    float mission_time = 60.0f;

protected:
    void start() override;
};

}  // namespace level
