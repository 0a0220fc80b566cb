#pragma once

#include "engine/core/Component.h"

namespace menus {

// The background music: guarded against duplicates when created, kept
// across loads when its scene starts.
class Dontdestroyonload_sound : public engine::Component {
protected:
    void awake() override;
    void start() override;
};

}  // namespace menus
