#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace menus {

// Buttons that open and close a panel of their screen (the panel is the
// binding's object argument).
class PanelSwitch : public engine::Component {
public:
    static void bind(engine::Binder<PanelSwitch>& binder);

    void open(engine::GameObject* panel);
    void close(engine::GameObject* panel);
};

}  // namespace menus
