#include "menus/Typewriter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace menus {

std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

engine::Routine typeText(engine::Ref<engine::Text> label, std::string text, float pause,
                         engine::Ref<engine::AudioSource> tickSound, std::function<bool()> tick) {
    // The float 0.1 is 0.1000000015 s: taken as it is, every character would
    // wait one frame more than its 0.1 s at 60 frames a second.
    const double seconds = std::round(static_cast<double>(pause) * 1e6) / 1e6;
    for (const std::string& character : splitCharacters(text)) {
        if (label) label->text += character;
        if (tickSound && tick()) tickSound->play();
        co_await engine::WaitSeconds{seconds};
    }
}

}  // namespace menus
