#pragma once

#include "app/Settings.h"

namespace game {

// The browser owns the frame loop: each animation frame runs one step of
// the game, and the saved progress (IndexedDB, mounted by the page) is
// written back every few seconds and when the run ends. Does not return.
[[noreturn]] void runGameInBrowser(const Settings& settings);

}  // namespace game
