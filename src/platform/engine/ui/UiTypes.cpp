/*
 * Registers the UI component classes with a TypeRegistry, each under a string equal to its class
 * name.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Binder.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MenuNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SlideIn.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

// A new widget needs its header included above and a line here. The string is separate from the
// C++ type, so renaming a class leaves its registered name alone.
void registerUiTypes(TypeRegistry& types) {
    types.add<Button>("Button");
    types.add<ButtonShortcut>("ButtonShortcut");
    types.add<Image>("Image");
    types.add<RectTransform>("RectTransform");
    // Canvas has no header of its own in the list above; its declaration arrives through one of
    // the others.
    types.add<Canvas>("Canvas");
    types.add<CanvasGroup>("CanvasGroup");
    types.add<MenuNavigation>("MenuNavigation");
    types.add<ScreenButton>("ScreenButton");
    types.add<ScrollRect>("ScrollRect");
    types.add<SlideIn>("SlideIn");
    types.add<Slider>("Slider");
    types.add<Text>("Text");
    types.add<VirtualJoystick>("VirtualJoystick");
}

}  // namespace engine
