/*
 * Opens SDL's default audio device and feeds it from a Mixer: SDL calls pull for each buffer, and
 * the mixer writes its floats straight into SDL's memory. The device holds a plain pointer to the
 * mixer, so the mixer must outlive the output. The subsystem reference that open takes is given
 * back by the destructor, after the device is closed.
 */
#include "engine/sdl/SdlAudioOutput.h"

#include <string>

#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

void pull(void* mixer, Uint8* stream, int bytes) {
    // SDL counts bytes and the mixer counts frames: with two channels a frame is 8 bytes, so 8192
    // bytes are 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * Mixer::kChannels);
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), frames);
}

#ifndef __EMSCRIPTEN__
// ALSA prints its own errors to stderr: eight or nine lines on a machine
// without a sound card, before SDL's error that the warning below carries.
void quietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/, ...) {}
#endif

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Mixer& mixer, Log& log) {
    const auto silent = [&log](const char* what) {
        log.warning(std::string("Audio: no output device; running silent (") + what + ": " + SDL_GetError() + ")");
        return nullptr;
    };
#ifndef __EMSCRIPTEN__
    snd_lib_error_set_handler(quietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent("no audio driver");
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // The warning reads SDL_GetError, so it comes before the quit, which balances the
        // successful init above.
        silent("cannot open the device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; pull is not called until this line.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool openSdlAudio(AudioSystem& audio, Log& log) {
    auto output = SdlAudioOutput::open(audio.mixer(), log);
    if (!output) return false;
    audio.setOutput(std::move(output));
    return true;
}

}  // namespace engine
