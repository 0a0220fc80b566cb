/*
 * Runs a button's click handlers if it can react, and registers its fields for reflection.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void registerButton(TypeRegistry& types) {
    types.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace engine
