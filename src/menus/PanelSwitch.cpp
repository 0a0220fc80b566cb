/*
 * Switches the panel passed in by the button on or off; it keeps no state, and a null panel is
 * ignored.
 */
#include "menus/PanelSwitch.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace menus {

void PanelSwitch::open(engine::GameObject* panel) {
    if (panel) panel->setActive(true);
}

void PanelSwitch::close(engine::GameObject* panel) {
    if (panel) panel->setActive(false);
}

void PanelSwitch::bind(engine::Binder<PanelSwitch>& binder) {
    binder.method("open", &PanelSwitch::open).method("close", &PanelSwitch::close);
}

}  // namespace menus
