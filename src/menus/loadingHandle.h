#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace menus {

// A cover panel over the first seconds of a scene.
class loadingHandle : public engine::Component {
public:
    static void bind(engine::Binder<loadingHandle>& binder);

    engine::Ref<engine::GameObject> BG_loading;

    static constexpr double kCoverSeconds = 3.0;

protected:
    void start() override;

private:
    engine::Routine loading();
};

}  // namespace menus
