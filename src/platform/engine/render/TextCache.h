#pragma once

#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// A label's outline and drop shadow in pixels (shadow +Y down, as rows go);
// all zero: plain text.
struct TextHalo {
    int outline = 0;
    glm::ivec2 shadow{0};
    bool operator==(const TextHalo&) const = default;
    bool any() const { return outline > 0 || shadow != glm::ivec2(0); }
    // Pixels the picture reaches past its glyphs on every side.
    int margin() const { return outline + std::max(std::abs(shadow.x), std::abs(shadow.y)); }
};

// A label's picture: plain, white glyphs to be tinted; with a halo, the
// coverage of the glyphs (red), their outline (green) and their shadow
// (blue), `margin` pixels wider on every side than the glyphs.
struct TextPicture {
    const Texture* texture = nullptr;
    int margin = 0;
};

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

    // No texture for an empty string or without a font. `wrapWidth` 0:
    // lines break only at line breaks. The lines line up with each other as
    // `align` says.
    TextPicture label(const void* key, std::string_view text, int pixelSize, int wrapWidth, HorizontalAlignment align,
                      TextHalo halo = {});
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
        TextHalo halo;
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
