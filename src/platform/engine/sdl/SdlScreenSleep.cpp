#include "engine/sdl/SdlScreenSleep.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SdlScreenSleep::setSleepTimeout(int seconds) {
#ifdef __EMSCRIPTEN__
    // The browser's screen wake lock, held by the page (index.html).
    EM_ASM({ if (Module.keepScreenOn) Module.keepScreenOn($0); }, seconds == kNeverSleep);
    return;
#endif
    if (seconds == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine
