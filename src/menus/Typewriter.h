#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace menus {

// The characters of a UTF-8 text, each a whole sequence.
std::vector<std::string> splitCharacters(const std::string& text);

// Appends `text` to what the label holds, one character at a time; after
// each, a tick (when `tick` allows) and a wait of `pause` seconds.
engine::Routine typeText(engine::Ref<engine::Text> label, std::string text, float pause,
                         engine::Ref<engine::AudioSource> tickSound, std::function<bool()> tick);

}  // namespace menus
