#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace menus {

// The victory screen's parts, revealed one after another the first time it shows.
class canvas_setting : public engine::Component {
public:
    static void bind(engine::Binder<canvas_setting>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;
    ObjectRef result;
    ObjectRef score;
    ObjectRef btn1;
    ObjectRef btn2;
    ObjectRef btn3;

protected:
    void start() override;

private:
    engine::Routine LetsGo();
};

}  // namespace menus
