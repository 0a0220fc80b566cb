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

// One run of the game, a frame at a time: the desktop's loop calls step()
// until it answers false, the browser calls it from its animation frames.
class GameRun {
public:
    // nullptr when the run cannot start, with `exitCode` and the message printed.
    static std::unique_ptr<GameRun> start(const Settings& settings, int& exitCode);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame; false once the run is over (quit, the bot's end, --seconds).
    bool step();
    // The screenshot and dump the settings ask for; the exit code.
    int finish();
    engine::World& world();

private:
    struct State;
    explicit GameRun(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Every component type the game registers as the JSON list `--types` writes
// (docs/engine.md, "Reflection").
std::string typeList();

// Runs the game until it quits or the settings' seconds are over; the exit code.
int runGame(const Settings& settings);

}  // namespace game
