#pragma once

#include <memory>

#include "app/Settings.h"
#include "engine/core/World.h"

namespace game {

// A world with everything the game registers, the content folder and the
// saved preferences that the settings name. nullptr (and a message) when the
// content cannot be read.
std::unique_ptr<engine::World> makeWorld(const Settings& settings);

// Runs the game until it quits or the settings' seconds are over; the exit code.
int runGame(const Settings& settings);

}  // namespace game
