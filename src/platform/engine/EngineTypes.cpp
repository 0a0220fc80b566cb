/*
 * Hands one registry to the register function of each built-in component, mostly user interface
 * parts plus the audio source. The calls pass nothing to each other. A new engine component needs
 * its include and its call here.
 */
#include "engine/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

void registerEngineTypes(TypeRegistry& types) {
    registerButton(types);
    registerButtonShortcut(types);
    registerVirtualJoystick(types);
    registerText(types);
    registerImage(types);
    registerSlider(types);
    registerAudioSource(types);
    registerRectTransform(types);
    registerScreenButton(types);
    registerScrollRect(types);
}

}  // namespace engine
