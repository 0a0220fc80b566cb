#include "engine/ui/Button.h"

#include "engine/core/Binder.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void Button::bind(engine::Binder<Button>& binder) {
    binder.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace engine
