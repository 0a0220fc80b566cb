#pragma once

#include "engine/core/Component.h"

namespace engine {
class PrefStore;
}

namespace menus {

// The mission selection screen. Its completion record is a class-level
// operation that the mission scene uses without a screen.
class LevelManager : public engine::Component {
public:
    // Marks the current mission completed: "Level" + "CurrentLevel" (read
    // with 0 as its default) = 1. Nothing else changes.
    static void LevelCompleted(engine::PrefStore& store);
};

}  // namespace menus
