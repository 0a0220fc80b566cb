#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// Text drawn by SDL2_ttf into one texture per label. A label (any stable
// key, usually its Text component) keeps its texture until its string,
// size, wrap width or alignment change; labels not drawn in a frame are
// dropped.
class TextCache {
public:
    TextCache(std::filesystem::path fontFile, gl::ContextLife life, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // White text, to be tinted; nullptr for an empty string or without a
    // font. `wrapWidth` 0: lines break only at line breaks. The lines line
    // up with each other as `align` says.
    const Texture* label(const void* key, std::string_view text, int pixelSize, int wrapWidth,
                         HorizontalAlignment align);
    void endFrame();
    // How many textures were made, to check the caching.
    int texturesMade() const { return made_; }

private:
    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    struct Entry {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        HorizontalAlignment align = HorizontalAlignment::Center;
        Texture texture;
        bool used = false;
    };
    TTF_Font* font(int pixelSize);

    std::filesystem::path fontFile_;
    gl::ContextLife life_;
    Log& log_;
    bool ttfReady_ = false;
    bool fontReported_ = false;
    std::map<int, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
    std::unordered_map<const void*, Entry> entries_;
    int made_ = 0;
};

}  // namespace engine
