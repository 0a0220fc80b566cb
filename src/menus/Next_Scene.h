#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace menus {

// A loading scene: the large banner for a fixed wait, then the target scene.
class Next_Scene : public engine::Component {
public:
    static void bind(engine::Binder<Next_Scene>& binder);

    std::string Next_Scene_Name;

    static constexpr double kWaitSeconds = 8.0;

protected:
    void start() override;

private:
    engine::Routine Scene_To_Load();
};

}  // namespace menus
