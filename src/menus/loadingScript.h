#pragma once

#include "engine/core/Component.h"

namespace menus {

// The start-up loader without instructions: the main menu at once.
class loadingScript : public engine::Component {
protected:
    void start() override;
};

}  // namespace menus
