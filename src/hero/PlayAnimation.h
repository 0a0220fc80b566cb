#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace hero {

// Replays one animation state every 5 seconds (display characters).
class PlayAnimation : public engine::Component {
public:
    static void bind(engine::Binder<PlayAnimation>& binder);

    static constexpr double kInterval = 5.0;
    std::string AnimationName;

protected:
    void start() override;

private:
    engine::Routine replay();
    void playOnce();
};

}  // namespace hero
