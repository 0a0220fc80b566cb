#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds, made at start-up so that no sound file is needed:
// "tick", "hit", "slam", "projectile", "tornado", "transform", "victory",
// "failure" and "music" (a seamless loop).
inline constexpr std::array<std::string_view, 9> kGameSoundNames{
    "tick", "hit", "slam", "projectile", "tornado", "transform", "victory", "failure", "music"};

std::map<std::string, AudioClip> makeGameSounds(int sampleRate);

}  // namespace engine
