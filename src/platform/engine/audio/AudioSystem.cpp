/*
 * Keeps the set of playing AudioSources in step with the mixer. track() gives a source a voice
 * number; render() then checks the source each frame, restarts or advances its clock, drops it
 * when it is done and hands the mixer a fresh voice list. Clips are found by name through clip(),
 * and the pointers it returns go into the voices, so entries of clips_ must stay in place while
 * the mixer can read them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/GameSounds.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), mixer_(Mixer::kSampleRate) {}

AudioSystem::~AudioSystem() {
    // The device's thread reads the mixer and the clips.
    output_.reset();
}

void AudioSystem::makeGameSoundsOnce() {
    if (gameSoundsMade_) return;
    gameSoundsMade_ = true;
    // Map nodes never move: clips added before keep their addresses.
    auto sounds = makeGameSounds(mixer_.sampleRate());
    clips_.merge(sounds);
}

bool AudioSystem::addClip(std::string name, AudioClip clip) {
    // Game names are checked against the list too, because clips_ may not hold them yet: "tick" is
    // refused even before the first lookup makes it.
    const bool gameSound =
        std::find(kGameSoundNames.begin(), kGameSoundNames.end(), std::string_view(name)) != kGameSoundNames.end();
    if (gameSound || clips_.contains(name)) {
        world_.log().warning("Audio: clip '" + name + "' exists already; keeping the first one");
        return false;
    }
    clips_.emplace(std::move(name), std::move(clip));
    return true;
}

const AudioClip* AudioSystem::clip(std::string_view name) {
    auto it = clips_.find(name);
    // Only a miss triggers the synthesis, so finding a clip added by hand costs nothing extra.
    if (it == clips_.end() && !gameSoundsMade_) {
        makeGameSoundsOnce();
        it = clips_.find(name);
    }
    return it == clips_.end() ? nullptr : &it->second;
}

void AudioSystem::track(AudioSource& source) {
    const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                   [&](const Tracked& t) { return t.source.get() == &source; });
    // playCount starts at -1, which no source's count equals, so the first render takes the
    // restart branch and looks up the clip.
    if (!known) tracked_.push_back({Ref<AudioSource>(source), nextVoice_++});
}

const AudioClip* AudioSystem::clipFor(const AudioSource& source) {
    const AudioClip* found = clip(source.clip);
    if (!found && warnedClips_.insert(source.clip).second) {
        world_.log().warning("Audio: no clip '" + source.clip + "' (object '" + source.gameObject().path() +
                             "'); it plays silence");
    }
    return found;
}

void AudioSystem::render() {
    const double dt = world_.time().unscaledDeltaTime;
    const bool gamePaused = world_.gamePaused();
    voices_.clear();
    std::erase_if(tracked_, [&](Tracked& t) {
        AudioSource* source = t.source.get();
        if (!source || !source->isPlaying()) return true;
        const bool paused = gamePaused && !source->gameObject().runsWhilePaused();
        // The clip is looked up only here, so a changed clip name waits for the next play().
        if (source->playCount() != t.playCount) {
            t.playCount = source->playCount();
            t.played = 0.0;
            t.clip = clipFor(*source);
        } else {
            t.played += paused ? 0.0 : dt;
        }
        // A missing clip counts as 0 s long, so a source that does not loop stops in the same
        // render. The epsilon absorbs rounding in the summed frame times.
        if (!source->loop && t.played >= (t.clip ? t.clip->duration() : 0.0) - Time::epsilon) {
            source->stop();
            return true;
        }
        voices_.push_back(
            {t.voice, t.clip, source->mute ? 0.0f : source->volume, source->loop, t.playCount, paused});
        return false;
    });
    mixer_.setVoices(voices_);
}

AudioSystem& ensureAudio(World& world) {
    if (auto* audio = world.system<AudioSystem>()) return *audio;
    auto& audio = world.addSystem<AudioSystem>(world);
    // These sources called play() before there was a system to track them.
    for (AudioSource* source : world.findObjectsOfType<AudioSource>())
        if (source->isPlaying()) audio.track(*source);
    return audio;
}

}  // namespace engine
