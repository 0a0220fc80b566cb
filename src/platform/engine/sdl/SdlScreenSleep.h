#pragma once

#include "engine/core/ScreenSleep.h"

namespace engine {

// The desktop has no timeout of its own for a game: a screen that never
// sleeps turns SDL's screen saver off, any other value lets it on again.
class SdlScreenSleep final : public ScreenSleep {
public:
    void setSleepTimeout(int seconds) override;
};

}  // namespace engine
