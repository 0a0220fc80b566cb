#pragma once

#include "engine/core/ScreenSleep.h"

namespace engine {

// The desktop has no timeout of its own for a game: a screen that never
// sleeps turns SDL's screen saver off, any other value lets it on again.
// In the browser the page holds or lets go of the screen wake lock.
class SdlScreenSleep final : public ScreenSleep {
public:
    void setSleepTimeout(int seconds) override;
};

}  // namespace engine
