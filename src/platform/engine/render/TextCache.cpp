/*
 * Draws labels into textures and keeps them between frames. A call to `label` marks the entry
 * under its key as used and returns the kept texture if nothing about the label changed; otherwise
 * it takes a font for the size, breaks the lines, renders them with SDL_ttf, spreads the coverage
 * into halo channels if needed and uploads the result. `endFrame` belongs after the frame's last
 * label: it drops the entries that were not asked for and clears the marks of the rest.
 */
#include "engine/render/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

void TextCache::FontCloser::operator()(TTF_Font* f) const { TTF_CloseFont(f); }

// If SDL_ttf does not start, the object still works: `font` then returns nullptr and `label` gives
// pictures without a texture.
TextCache::TextCache(std::filesystem::path fontFile, gl::ContextLife life, Log& log)
    : fontFile_(std::move(fontFile)), life_(std::move(life)), log_(log) {
    // SDL_ttf counts its users, so this pairs with the TTF_Quit below.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.error(std::string("Render: [font] SDL_ttf does not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
    // Fonts must be closed while SDL_ttf is still running; left to the member's own destruction
    // they would be closed after TTF_Quit.
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

// Opens each size once and lends out the pointer; `fonts_` keeps ownership. A failed open is not
// remembered, so the next call tries again, but only the first failure is logged.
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
// A failed measurement counts as 0, so the caller takes the text as fitting and does not break
// there.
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
    // `<=` lets a text that ends in a line break go round once more for its empty last line; an
    // empty text passes once and stops.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string line;
        std::size_t word = begin;
        while (word < end) {
            std::size_t wordEnd = text.find(' ', word);
            if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
            const std::string piece = text.substr(word, wordEnd - word);
            const std::string longer = line.empty() ? piece : line + " " + piece;
            // A line's first word is taken unmeasured, which is how an overlong word gets a line
            // to itself. With "aa bb cc" and room for five letters, "aa bb" stays together and
            // "cc" starts the next line.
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

// The glyphs' coverage (`alpha`, w x h) spread into the halo's channels:
// glyphs in red, the glyphs grown by a disc of the outline's radius in
// green, that grown shape moved by the shadow's offset in blue, on a picture
// `margin` pixels wider on every side.
std::vector<std::uint8_t> haloPixels(const std::vector<std::uint8_t>& alpha, glm::ivec2 size, const TextHalo& halo,
                                     glm::ivec2& out) {
    const int m = halo.margin();
    out = size + 2 * m;
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(out.x) + x; };
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(out.x) * out.y, 0);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            glyph[at(x + m, y + m)] = alpha[static_cast<std::size_t>(y) * size.x + x];
    // Each covered pixel stamps a disc; its rim is weighted for a smooth edge.
    std::vector<std::uint8_t> grown = glyph;
    const int r = halo.outline;
    if (r > 0) {
        struct Tap {
            int dx, dy;
            float weight;
        };
        std::vector<Tap> disc;
        for (int dy = -r - 1; dy <= r + 1; ++dy)
            for (int dx = -r - 1; dx <= r + 1; ++dx) {
                // Full weight up to r - 0.5 from the centre, fading to none at r + 0.5. For r = 1
                // the centre weighs 1, a direct neighbour 0.5 and a diagonal one about 0.09. No
                // tap is left beyond r in either axis, so stamps stay inside the margin.
                const float reach = static_cast<float>(r) + 0.5f - std::hypot(float(dx), float(dy));
                const float w = std::clamp(reach, 0.0f, 1.0f);
                if (w > 0.0f) disc.push_back({dx, dy, w});
            }
        for (int y = m; y < m + size.y; ++y)
            for (int x = m; x < m + size.x; ++x) {
                const std::uint8_t v = glyph[at(x, y)];
                if (v == 0) continue;
                for (const Tap& t : disc) {
                    std::uint8_t& g = grown[at(x + t.dx, y + t.dy)];
                    const auto stamped = static_cast<std::uint8_t>(std::lround(v * t.weight));
                    // Overlapping discs keep the strongest value; adding them would overflow the
                    // byte and thicken the rim.
                    g = std::max(g, stamped);
                }
            }
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(out.x) * out.y * 4, 0);
    const bool shadowed = halo.shadow != glm::ivec2(0);
    for (int y = 0; y < out.y; ++y)
        for (int x = 0; x < out.x; ++x) {
            std::uint8_t* p = &rgba[at(x, y) * 4];
            p[0] = glyph[at(x, y)];
            p[1] = r > 0 ? grown[at(x, y)] : 0;
            const int sx = x - halo.shadow.x;
            const int sy = y - halo.shadow.y;
            // Without an outline `grown` equals the glyphs, so the shadow is that of the plain
            // text. Sources outside the picture leave blue at 0.
            if (shadowed && sx >= 0 && sy >= 0 && sx < out.x && sy < out.y) p[2] = grown[at(sx, sy)];
            // Alpha is the strongest of the three, so it is non-zero wherever any of them covers
            // the pixel.
            p[3] = std::max({p[0], p[1], p[2]});
        }
    return rgba;
}

}  // namespace

TextPicture TextCache::label(const void* key, std::string_view text, int pixelSize, int wrapWidth,
                             HorizontalAlignment align, TextHalo halo) {
    // Limits are applied before the comparison below, so sizes 600 and 512 share one cached
    // picture instead of redrawing.
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    halo.outline = std::clamp(halo.outline, 0, 32);
    halo.shadow = glm::clamp(halo.shadow, -32, 32);
    Entry& e = entries_[key];
    e.used = true;
    // An entry without a texture, from an empty text or a failed render, never matches and is
    // tried again at each call.
    if (e.texture && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.align == align && e.halo == halo &&
        e.text == text)
        return {&e.texture, halo.margin()};
    e.text.assign(text);
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.align = align;
    e.halo = halo;
    // The old texture goes first, so any early return below leaves the entry empty rather than
    // showing the former text.
    e.texture = Texture();
    TTF_Font* f = text.empty() ? nullptr : font(pixelSize);
    if (!f) return {};
    // Fonts are shared by size; each label sets how its lines line up.
    TTF_SetFontWrappedAlign(f, wrappedAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    // The breaks are already in the string, so the wrap length of 0 passed below makes SDL_ttf
    // break at line breaks only.
    const std::string lines = wrapWidth > 0 ? wrapped(f, e.text, wrapWidth) : e.text;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, 0);
    if (!rendered) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    const glm::ivec2 size{rgba->w, rgba->h};
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(rgba->h));
    // A surface's rows may be padded to `pitch` bytes, while the upload expects them packed, hence
    // the copy row by row.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    if (halo.any()) {
        std::vector<std::uint8_t> alpha(pixels.size() / 4);
        // The glyphs were rendered in white, so their shape is in the alpha byte alone.
        for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = pixels[i * 4 + 3];
        glm::ivec2 haloSize;
        pixels = haloPixels(alpha, size, halo, haloSize);
        e.texture = Texture::fromPixels(pixels.data(), haloSize, life_, false);
    } else {
        e.texture = Texture::fromPixels(pixels.data(), size, life_, false);
    }
    ++made_;
    return {&e.texture, halo.margin()};
}

// Erasing must come before clearing the marks. A second call with no labels in between would empty
// the cache, and texture pointers handed out for dropped labels end here.
void TextCache::endFrame() {
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.used; });
    for (auto& [key, e] : entries_) e.used = false;
}

}  // namespace engine
