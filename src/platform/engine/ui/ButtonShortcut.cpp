/*
 * Turns a shortcut press into a tap on the Button beside it, after asking the event system what
 * lies at the button's centre.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ButtonShortcut::onEnable() { enabledInFrame_ = world().time().frameCount; }

void ButtonShortcut::update() {
    if (!input_) input_ = &ensureInput(world());
    if (world().time().frameCount == enabledInFrame_ || !shortcut.pressed(*input_)) return;
    Button* button = getComponent<Button>();
    if (button && uncovered()) button->tap();
}

bool ButtonShortcut::uncovered() const {
    const auto* rect = getComponent<RectTransform>();
    // Without a rectangle there is no point to test, so the button counts as uncovered.
    if (!rect) return true;
    const EventSystem& events = ensureEventSystem(world());
    const GameObject* hit = events.raycast(rect->rect().center());
    // A hit on a child, such as a label, counts as the button.
    return hit && (hit == &gameObject() || hit->isDescendantOf(gameObject()));
}

void ButtonShortcut::bind(engine::Binder<ButtonShortcut>& binder) {
    binder.field("shortcut", &ButtonShortcut::shortcut);
}

}  // namespace engine
