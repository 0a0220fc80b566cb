#include "engine/ui/ButtonShortcut.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

namespace engine {

void ButtonShortcut::onEnable() { enabledInFrame_ = world().time().frameCount; }

void ButtonShortcut::update() {
    if (!input_) input_ = &ensureInput(world());
    if (world().time().frameCount == enabledInFrame_ || !shortcut.pressed(*input_)) return;
    if (Button* button = getComponent<Button>()) button->click();
}

void registerButtonShortcut(TypeRegistry& types) {
    types.add<ButtonShortcut>("ButtonShortcut").field("shortcut", &ButtonShortcut::shortcut);
}

}  // namespace engine
