#include "engine/render/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

void TextCache::FontCloser::operator()(TTF_Font* f) const { TTF_CloseFont(f); }

TextCache::TextCache(std::filesystem::path fontFile, gl::ContextLife life, Log& log)
    : fontFile_(std::move(fontFile)), life_(std::move(life)), log_(log) {
    // SDL_ttf counts its users, so this pairs with the TTF_Quit below.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.error(std::string("Render: [font] SDL_ttf does not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
    if (!ttfReady_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!f) {
        if (!fontReported_) log_.error("Render: [font " + fontFile_.string() + "] " + TTF_GetError() + "; no text is drawn");
        fontReported_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, std::unique_ptr<TTF_Font, FontCloser>(f));
    return f;
}

namespace {
int wrappedAlign(HorizontalAlignment align) {
    switch (align) {
    case HorizontalAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case HorizontalAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case HorizontalAlignment::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
int widthOf(TTF_Font* f, const std::string& text) {
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Breaks each paragraph at spaces so that its lines fit `width` pixels (a
// word longer than a line stands alone). SDL_ttf's own breaking keeps the
// breaking space in the line's width, which pushes right-aligned lines off
// the edge by a space.
std::string wrapped(TTF_Font* f, const std::string& text, int width) {
    std::string out;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string line;
        std::size_t word = begin;
        while (word < end) {
            std::size_t wordEnd = text.find(' ', word);
            if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
            const std::string piece = text.substr(word, wordEnd - word);
            const std::string longer = line.empty() ? piece : line + " " + piece;
            if (!line.empty() && widthOf(f, longer) > width) {
                out += line + "\n";
                line = piece;
            } else {
                line = longer;
            }
            word = wordEnd + 1;
        }
        out += line;
        if (end == text.size()) break;
        out += "\n";
        begin = end + 1;
    }
    return out;
}

}  // namespace

const Texture* TextCache::label(const void* key, std::string_view text, int pixelSize, int wrapWidth,
                                HorizontalAlignment align) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    Entry& e = entries_[key];
    e.used = true;
    if (e.texture && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.align == align && e.text == text)
        return &e.texture;
    e.text.assign(text);
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.align = align;
    e.texture = Texture();
    TTF_Font* f = text.empty() ? nullptr : font(pixelSize);
    if (!f) return nullptr;
    // Fonts are shared by size; each label sets how its lines line up.
    TTF_SetFontWrappedAlign(f, wrappedAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    const std::string lines = wrapWidth > 0 ? wrapped(f, e.text, wrapWidth) : e.text;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, 0);
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    e.texture = Texture::fromPixels(pixels.data(), {rgba->w, rgba->h}, life_, false);
    SDL_FreeSurface(rgba);
    ++made_;
    return &e.texture;
}

void TextCache::endFrame() {
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.used; });
    for (auto& [key, e] : entries_) e.used = false;
}

}  // namespace engine
