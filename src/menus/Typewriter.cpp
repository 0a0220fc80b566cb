#include "menus/Typewriter.h"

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
    for (const std::string& character : splitCharacters(text)) {
        if (label) label->text += character;
        if (tickSound && tick()) tickSound->play();
        co_await engine::WaitSeconds{pause};
    }
}

}  // namespace menus
