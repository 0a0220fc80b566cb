#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace menus {

// The rating dialog's parts, revealed one after another the first time it shows.
class exit_setting : public engine::Component {
public:
    static void bind(engine::Binder<exit_setting>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;
    ObjectRef BG;
    ObjectRef rate_us;
    ObjectRef rate_us_text;
    ObjectRef btn_s;

protected:
    void start() override;

private:
    engine::Routine on_others();
};

}  // namespace menus
