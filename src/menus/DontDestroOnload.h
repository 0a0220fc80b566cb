#pragma once

#include "engine/core/Component.h"

namespace menus {

// The duplicate guard of a persistent object (the keeping itself is
// DontDestroyonload's).
class DontDestroOnload : public engine::Component {
protected:
    void awake() override;
};

}  // namespace menus
