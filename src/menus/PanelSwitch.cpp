/*
 * Switches the panel given by the caller on or off, and ignores a null one.
 */
#include "menus/PanelSwitch.h"

#include "engine/core/GameObject.h"

namespace menus {

void PanelSwitch::open(engine::GameObject* panel) {
    if (panel) panel->setActive(true);
}

void PanelSwitch::close(engine::GameObject* panel) {
    if (panel) panel->setActive(false);
}

}  // namespace menus
