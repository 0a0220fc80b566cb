#pragma once

#include <memory>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSystem;
class Log;
class Mixer;

// The default sound device, pulling stereo floats from the mixer on SDL's
// audio thread (SDL converts to what the device takes). Closing it waits for
// that thread.
class SdlAudioOutput final : public AudioOutput {
public:
    // nullptr and one warning ("Audio: no output device; running silent")
    // when no device opens.
    static std::unique_ptr<SdlAudioOutput> open(Mixer& mixer, Log& log);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

private:
    explicit SdlAudioOutput(SDL_AudioDeviceID device) : device_(device) {}

    SDL_AudioDeviceID device_;
};

// Gives the world's audio its device; false (and silent) without one.
bool openSdlAudio(AudioSystem& audio, Log& log);

}  // namespace engine
