#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// A sound player. The AudioSystem plays `clip` (a name it knows) while
// isPlaying(), at volume × its master volume; play() starts the clip over.
class AudioSource : public Component {
public:
    static void bind(engine::Binder<AudioSource>& binder);

    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // How often play() was called: tests and the debug overlay read it.
    int playCount() const { return playCount_; }
    void setVolume(float v);

protected:
    void onEnable() override;
    void onDisable() override { playing_ = false; }

private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace engine
