/*
 * Reduces the sleep timeout to an on/off switch for SDL's screen saver.
 */
#include "engine/sdl/SdlScreenSleep.h"

#include <SDL.h>

namespace engine {

void SdlScreenSleep::setSleepTimeout(int seconds) {
    if (seconds == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine
