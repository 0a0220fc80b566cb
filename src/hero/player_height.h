#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace hero {

// Keeps the hero in play at or below 100 units.
class player_height : public engine::Component {
public:
    static void bind(engine::Binder<player_height>& binder);

    static constexpr float kCeiling = 100.0f;
    std::vector<engine::Ref<engine::GameObject>> transformer;
    engine::Ref<engine::GameObject> player;

protected:
    void start() override;
    void lateUpdate() override;
};

}  // namespace hero
