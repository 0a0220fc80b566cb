#pragma once

#include "engine/core/Component.h"

namespace menus {

// A test tool on a screen: its object hides itself when it first comes on,
// unless the run has developer mode (--developer).
class DeveloperOnly : public engine::Component {
protected:
    void awake() override;
};

}  // namespace menus
