#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

// Plays the world's AudioSources through the mixer. Each render phase it
// hands the mixer what is playing (clip by name, volume, mute, loop); a
// play() restarts the clip. A source that does not loop stops (isPlaying()
// turns false) once its clip's length has passed in unscaled time, so the
// pause of a mission does not hold sounds. While the game is paused under a
// full-screen ad (World::pauseGame) every source not on an object that runs
// while paused holds still, and goes on from there afterwards. The game's clips (GameSounds.h)
// are made when a clip is first looked up, so worlds that play nothing skip it.
class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // 0..1, over every source.
    float masterVolume() const { return mixer_.masterVolume(); }
    void setMasterVolume(float volume) { mixer_.setMasterVolume(volume); }

    // False (and a warning) when the name is taken, by a game sound too: the
    // mixer may be playing that clip, so it stays.
    bool addClip(std::string name, AudioClip clip);
    const AudioClip* clip(std::string_view name);

    Mixer& mixer() { return mixer_; }
    // The device that pulls the mixer; without one the game runs silent.
    void setOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
    bool hasOutput() const { return output_ != nullptr; }

    // From AudioSource::play().
    void track(AudioSource& source);
    void render() override;

private:
    struct Tracked {
        Ref<AudioSource> source;
        std::uint64_t voice = 0;
        int playCount = -1;
        const AudioClip* clip = nullptr;
        // Unscaled seconds played since the last play(), pauses left out.
        double played = 0.0;
    };

    const AudioClip* clipFor(const AudioSource& source);
    void makeGameSoundsOnce();

    World& world_;
    // The mixer points into these; the device goes first, then the mixer.
    std::map<std::string, AudioClip, std::less<>> clips_;
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Tracked> tracked_;
    std::vector<Mixer::Voice> voices_;
    std::set<std::string, std::less<>> warnedClips_;
    std::uint64_t nextVoice_ = 1;
    bool gameSoundsMade_ = false;
};

// The world's audio system, added on first use; it takes over sources that
// were already playing.
AudioSystem& ensureAudio(World& world);

}  // namespace engine
