/*
 * Counts the pointers on an on-screen button and reports to the input system only when the count
 * leaves zero or returns to it.
 */
#include "engine/ui/ScreenButton.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void ScreenButton::press() {
    if (!isActiveAndEnabled()) return;
    if (pointers_++ == 0) report(true);
}

void ScreenButton::release() {
    // A pointer lifted after onDisable cleared the count ends here, so the count cannot go
    // negative.
    if (pointers_ == 0) return;
    if (--pointers_ == 0) report(false);
}

void ScreenButton::onDisable() {
    if (pointers_ == 0) return;
    pointers_ = 0;
    report(false);
}

void ScreenButton::report(bool down) {
    if (buttonName.empty()) return;
    if (down) {
        ensureInput(world()).setButton(InputDevice::Screen, buttonName, true);
    } else if (auto* input = world().system<InputSystem>()) {
        input->setButton(InputDevice::Screen, buttonName, false);
    }
}

void ScreenButton::bind(engine::Binder<ScreenButton>& binder) {
    binder.field("buttonName", &ScreenButton::buttonName);
}

}  // namespace engine
