/*
 * Renders strings in white through SDL_ttf and keeps each result as a texture under its label's
 * key. label() marks the entry as used and renders only on a mismatch, with a font opened once for
 * each pixel size. endFrame() removes the entries left unmarked and clears the marks, so it
 * belongs after the frame's last label().
 */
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
    // Fonts have to close while SDL_ttf still runs; left to member destruction, they would close
    // after TTF_Quit.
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
    // Labels are centred in their boxes, so are the lines of one that wraps.
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixelSize, std::unique_ptr<TTF_Font, FontCloser>(f));
    return f;
}

const Texture* TextCache::label(const void* key, std::string_view text, int pixelSize, int wrapWidth) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    // References into an unordered_map survive later insertions, so the pointer returned below
    // outlasts calls for other labels, until endFrame() drops the entry.
    Entry& e = entries_[key];
    e.used = true;
    if (e.texture && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.text == text) return &e.texture;
    e.text.assign(text);
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    // Cleared before rendering, so a failure below leaves no outdated picture, and the missing
    // texture makes the next call try again.
    e.texture = Texture();
    TTF_Font* f = text.empty() ? nullptr : font(pixelSize);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), white, static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // Surface rows may be padded to `pitch` bytes, while the upload reads them packed: a width of
    // 3 takes 12 bytes from each row.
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
