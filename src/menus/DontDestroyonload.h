#pragma once

#include "engine/core/Component.h"

namespace menus {

// Keeps its root object, with its children, alive across scene loads.
class DontDestroyonload : public engine::Component {
protected:
    void start() override;
};

}  // namespace menus
