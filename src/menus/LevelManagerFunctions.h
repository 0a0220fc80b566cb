#pragma once

#include "engine/core/Component.h"

namespace menus {

// Two buttons of the level selection's settings panel.
class LevelManagerFunctions : public engine::Component {
public:
    static void bind(engine::Binder<LevelManagerFunctions>& binder);

    // Erases all saved progress and reopens the level selection.
    void ResetLevel();
    // Marks the mission after the current one completed and makes it current.
    void NextLevelOpen();
};

}  // namespace menus
