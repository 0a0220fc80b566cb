#pragma once

namespace engine {

// A sound device pulling from the mixer on its own thread until destroyed.
// The desktop frontend makes one (engine_sdl); tests and headless runs have none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
};

}  // namespace engine
