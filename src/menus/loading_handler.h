#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace menus {

// The start-up loader: the main menu after a short wait, through the
// first-run instruction panel until the player has confirmed it once.
class loading_handler : public engine::Component {
public:
    static void bind(engine::Binder<loading_handler>& binder);

    engine::Ref<engine::GameObject> instruction;

    static constexpr double kWaitSeconds = 1.25;

    // The instruction panel's button.
    void ok();

protected:
    void start() override;

private:
    engine::Routine Play();
};

}  // namespace menus
