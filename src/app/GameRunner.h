#pragma once

#include <memory>
#include <string>

#include "app/Settings.h"
#include "engine/core/World.h"

namespace engine {
class RenderSystem;
}

namespace game {

// A world with everything the game registers, the content folder and the
// saved preferences that the settings name. nullptr (and a message) when the
// content cannot be read.
std::unique_ptr<engine::World> makeWorld(const Settings& settings);

// Adds the renderer the settings ask for: a window, a headless context for
// `--headless --screenshot`, or none for other headless runs (nullptr, no
// error). On failure `error` holds the one line to print.
engine::RenderSystem* attachRenderer(engine::World& world, const Settings& settings, std::string& error);

// Every component type the game registers as the JSON list `--types` writes
// (docs/engine.md, "Reflection").
std::string typeList();

// Runs the game until it quits or the settings' seconds are over; the exit code.
int runGame(const Settings& settings);

}  // namespace game
