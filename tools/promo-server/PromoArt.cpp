/*
 * Paints the promotional pictures of a fixed set of invented games and writes them as image files.
 * makeArt() walks the game table and calls draw() for three layouts; draw() stacks a gradient, the
 * game's own scene, lettering and a vignette on a Canvas of float colours, which becomes 8-bit RGB
 * only when saved. Random-looking details come from generators with fixed seeds, so repeated runs
 * paint the same pictures.
 */
#include "PromoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

namespace promo_server {

namespace {

// Channels run from 0 to 1; bytes() clamps whatever falls outside.
struct Rgb {
    float r, g, b;
};

// Linear mix: t = 0 gives a and t = 1 gives b. It does not clamp t, so callers keep it in that
// range.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Takes 0xRRGGBB: 0xff9a3c becomes 255/255 = 1.0, 154/255 = 0.604 and 60/255 = 0.235.
Rgb hex(std::uint32_t v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// Pixels lie row by row from the top, at index y * width + x. Shapes may reach past the edges
// because they paint through blend(), which drops outside pixels.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgb{0, 0, 0}) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void blend(int x, int y, Rgb c, float alpha) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
        Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
        p = mix(p, c, std::min(alpha, 1.0f));
    }
    void gradient(Rgb top, Rgb bottom) {
        // Dividing by h - 1 gives the last row exactly the bottom colour, and means the canvas
        // needs at least two rows.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) px_[static_cast<std::size_t>(y) * w_ + x] = mix(top, bottom, float(y) / (h_ - 1));
    }
    void disc(float cx, float cy, float r, Rgb c, float alpha = 1.0f) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
                // Measures from the pixel's centre and fades the rim over one pixel: with r = 10,
                // a distance of 9.5 is fully covered, 10 is half covered and 10.5 is clear.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                blend(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    void glow(float cx, float cy, float r, Rgb c, float alpha) {
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int x = int(cx - r); x <= int(cx + r); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                // The squared falloff fades softly to nothing at the radius; halfway out, a
                // quarter of the alpha is left.
                if (d < 1) blend(x, y, c, alpha * (1 - d) * (1 - d));
            }
    }
    // Partly covered pixels are painted in full, with no soft edge: x from 2.3 to 4.1 fills
    // columns 2, 3 and 4.
    void rect(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1.0f) {
        for (int y = int(y0); y < int(std::ceil(y1)); ++y)
            for (int x = int(x0); x < int(std::ceil(x1)); ++x) blend(x, y, c, alpha);
    }
    // Everything below the curve y = f(x) in colour c.
    void below(const std::function<float(float)>& f, Rgb c) {
        for (int x = 0; x < w_; ++x) {
            const float top = f(float(x));
            // The first pixel is weighted by how much of it lies under the curve: top = 10.25
            // gives row 10 an alpha of 0.75 and the rows below it 1. A curve above the picture
            // starts at row 0.
            for (int y = std::max(0, int(top)); y < h_; ++y) blend(x, y, c, std::clamp(y + 1 - top, 0.0f, 1.0f));
        }
    }
    void vignette(float strength) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float dx = (x - w_ / 2.0f) / (w_ / 2.0f), dy = (y - h_ / 2.0f) / (h_ / 2.0f);
                // The offset of 0.1 leaves the middle untouched. In a corner dx and dy are both
                // about 1, so the darkening is strength * 0.9, or 0.45 at strength 0.5.
                blend(x, y, Rgb{0, 0, 0}, strength * std::max(0.0f, (dx * dx + dy * dy) * 0.5f - 0.1f));
            }
    }
    // Block letters from stb_easy_font, `scale` pixels per font unit, centred on cx.
    void text(const std::string& words, float cx, float top, float scale, Rgb c, bool shadow = true) {
        // The font functions take a non-const, zero-terminated string, hence the copy.
        std::vector<char> chars(words.begin(), words.end());
        chars.push_back('\0');
        std::vector<char> buffer(words.size() * 400 + 1000);
        const int quads = stb_easy_font_print(0, 0, chars.data(), nullptr, buffer.data(), int(buffer.size()));
        const float left = cx - stb_easy_font_width(chars.data()) * scale / 2.0f;
        const auto* verts = reinterpret_cast<const float*>(buffer.data());
        // Pass 0 lays a half-transparent black copy, shifted by 0.6 font units, under the letters
        // of pass 1. Without a shadow the loop starts at pass 1.
        for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
            const float off = pass == 0 ? scale * 0.6f : 0.0f;
            for (int q = 0; q < quads; ++q) {
                const float* v = verts + q * 16;  // 4 vertices of x, y, z, colour
                // Vertices are four floats wide, so v[0] and v[8] belong to the first and third,
                // which are opposite corners of an upright rectangle.
                rect(left + v[0] * scale + off, top + v[1] * scale + off, left + v[8] * scale + off,
                     top + v[9] * scale + off, pass == 0 ? Rgb{0, 0, 0} : c, pass == 0 ? 0.5f : 1.0f);
            }
        }
    }
    // Three bytes a pixel with no row padding, which is why the PNG writer is given a stride of
    // width * 3.
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out;
        out.reserve(px_.size() * 3);
        for (const Rgb& p : px_)
            for (float v : {p.r, p.g, p.b}) out.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
        return out;
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// Deterministic scatter for stars and sparkles.
struct Scatter {
    std::uint32_t state;
    float next() {
        // Relies on unsigned arithmetic wrapping modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and
        // stays below 1.
        return (state >> 8) / float(1 << 24);
    }
};

enum class Layout { Icon, Wide, Full };

// One row of the game table. The scene callback paints over the gradient and gets the picture's
// shorter side as its unit, so shapes scale with the layout.
struct Game {
    const char* stem;
    const char* title;
    const char* tagline;
    Rgb top, bottom, accent;
    void (*scene)(Canvas&, float unit, Rgb accent);
};

void comet(Canvas& c, float u, Rgb accent) {
    Scatter s{7};
    for (int i = 0; i < 60; ++i) {
        // Declarators are evaluated from left to right, so a star takes its numbers in a fixed
        // order. Adding or moving a next() call changes everything drawn from that generator
        // afterwards.
        const float x = s.next() * c.width(), y = s.next() * c.height() * 0.8f, r = 0.6f + s.next() * 1.2f;
        c.disc(x, y, r, hex(0xffffff), 0.8f);
    }
    const float cx = c.width() * 0.62f, cy = c.height() * 0.38f;
    // The tail runs down and to the left from the head while its glows shrink from 0.28 to 0.085
    // units; their low alphas add up where they overlap.
    for (int i = 0; i < 40; ++i) c.glow(cx - i * u * 0.09f, cy + i * u * 0.05f, u * (0.28f - i * 0.005f), accent, 0.18f);
    c.glow(cx, cy, u * 0.6f, hex(0xffe9a8), 0.5f);
    c.disc(cx, cy, u * 0.16f, hex(0xfff6d8));
    c.below([&](float x) { return c.height() * 0.82f + std::sin(x / u * 2.0f) * u * 0.05f; }, hex(0x1a1340));
}

void valley(Canvas& c, float u, Rgb accent) {
    c.glow(c.width() * 0.5f, c.height() * 0.55f, u * 0.9f, hex(0xffd27a), 0.6f);
    c.disc(c.width() * 0.5f, c.height() * 0.55f, u * 0.22f, hex(0xffe4a3));
    // Hills go from back to front: the nearer one, drawn next, starts lower and covers the foot of
    // this one.
    c.below([&](float x) { return c.height() * 0.62f + std::sin(x / u * 3.1f + 1) * u * 0.08f; }, hex(0x3f8a4a));
    c.below([&](float x) { return c.height() * 0.74f + std::sin(x / u * 2.3f) * u * 0.07f; }, hex(0x2c6b3a));
    Scatter s{11};
    for (int i = 0; i < 9; ++i) {
        const float x = s.next() * c.width(), y = c.height() * (0.3f + s.next() * 0.3f);
        c.glow(x, y, u * 0.12f, accent, 0.7f);
        c.disc(x, y, u * 0.035f, hex(0xfff0b0));
    }
}

void tidepool(Canvas& c, float u, Rgb accent) {
    // Each band starts a tenth of the height lower and paints over the one before, so the water
    // darkens in steps towards the bottom.
    for (int band = 0; band < 5; ++band)
        c.below([&](float x) { return c.height() * (0.45f + band * 0.1f) + std::sin(x / u * 4.0f + band) * u * 0.04f; },
                mix(hex(0x2bb3c0), hex(0x0b3d5c), band / 4.0f));
    Scatter s{5};
    for (int i = 0; i < 7; ++i) {
        const float x = s.next() * c.width(), y = c.height() * (0.7f + s.next() * 0.25f), r = u * (0.05f + s.next() * 0.07f);
        c.disc(x, y, r, accent);
        c.disc(x - r * 0.3f, y - r * 0.3f, r * 0.35f, hex(0xffd1dc), 0.7f);
    }
    c.disc(c.width() * 0.78f, c.height() * 0.18f, u * 0.14f, hex(0xfff7d6));
}

void rally(Canvas& c, float u, Rgb accent) {
    const float horizon = c.height() * 0.5f;
    c.rect(0, horizon, float(c.width()), float(c.height()), hex(0x2a2a33));
    for (int y = int(horizon); y < c.height(); ++y) {
        const float t = (y - horizon) / (c.height() - horizon);
        // Half the road's width grows from 4% of the picture at the horizon to about 54% at the
        // bottom, where blend() cuts off the overhang.
        const float half = c.width() * (0.04f + t * 0.5f);
        c.rect(c.width() / 2.0f - half, float(y), c.width() / 2.0f + half, float(y + 1), hex(0x4a4a55));
        // t stays below 1, so t * 12 gives strips 0 to 11; painting the even ones leaves six
        // dashes down the middle.
        if (int(t * 12) % 2 == 0) c.rect(c.width() / 2.0f - half * 0.05f, float(y), c.width() / 2.0f + half * 0.05f, float(y + 1), hex(0xffe14d));
    }
    Scatter s{3};
    for (int i = 0; i < 24; ++i) {
        const float y = s.next() * horizon, x = s.next() * c.width();
        c.rect(x, y, x + u * (0.2f + s.next() * 0.4f), y + std::max(1.0f, u * 0.012f), accent, 0.5f);
    }
    c.rect(c.width() * 0.4f, c.height() * 0.7f, c.width() * 0.6f, c.height() * 0.82f, accent);
    c.rect(c.width() * 0.44f, c.height() * 0.64f, c.width() * 0.56f, c.height() * 0.72f, mix(accent, hex(0xffffff), 0.3f));
}

void skyline(Canvas& c, float u, Rgb accent) {
    Scatter s{13};
    // Towers are 0.16 units wide at steps of 0.18, which leaves gaps between them. Each window
    // draws a number whether lit or not, so changing the window grid also changes the heights of
    // later towers.
    for (float x = 0; x < c.width(); x += u * 0.18f) {
        const float h = c.height() * (0.25f + s.next() * 0.35f);
        c.rect(x, c.height() - h, x + u * 0.16f, float(c.height()), hex(0x1d2440));
        for (float wy = c.height() - h + u * 0.04f; wy < c.height() - u * 0.03f; wy += u * 0.06f)
            if (s.next() < 0.5f) c.rect(x + u * 0.04f, wy, x + u * 0.07f, wy + u * 0.03f, hex(0xffd86b), 0.8f);
    }
    c.glow(c.width() * 0.5f, c.height() * 0.45f, u * 0.5f, accent, 0.6f);
    c.disc(c.width() * 0.5f, c.height() * 0.45f, u * 0.12f, accent);
}

const Game kGames[] = {
    {"comet", "COMET COURIER", "DELIVER ACROSS THE STARS", hex(0x0f0c3a), hex(0x5a2a8c), hex(0xff9a3c), comet},
    {"valley", "LANTERN VALLEY", "GROW A FARM BY NIGHT", hex(0xff8a5b), hex(0xc4467a), hex(0xffcf5a), valley},
    {"tidepool", "TIDEPOOL TACTICS", "COMMAND THE REEF", hex(0x7fd8e6), hex(0x1f7fa0), hex(0xff6f91), tidepool},
    {"rally", "BRICKSTORM RALLY", "RACE THE STORM", hex(0xd6372e), hex(0x3a0d14), hex(0xff7b2e), rally},
    {"skyline", "SKYLINE GIANTS", "SAVE THE CITY", hex(0x27305e), hex(0xd96a4a), hex(0x7fe3ff), skyline},
};

// Sizes are 128x128, 512x256 and 360x640, making the scene unit 128, 256 and 360. Icons get no
// lettering.
Canvas draw(const Game& game, Layout layout) {
    const int w = layout == Layout::Icon ? 128 : layout == Layout::Wide ? 512 : 360;
    const int h = layout == Layout::Icon ? 128 : layout == Layout::Wide ? 256 : 640;
    Canvas c(w, h);
    c.gradient(game.top, game.bottom);
    game.scene(c, float(std::min(w, h)), game.accent);
    if (layout == Layout::Wide) {
        // Darkens the strip from row 179 (256 * 0.7 = 179.2) down, so that the lettering stands
        // out from the scene.
        c.rect(0, h * 0.7f, float(w), float(h), hex(0x000000), 0.45f);
        c.text(game.title, w / 2.0f, h * 0.74f, 4.0f, hex(0xffffff));
        c.text(game.tagline, w / 2.0f, h * 0.9f, 1.6f, game.accent, false);
    } else if (layout == Layout::Full) {
        c.rect(0, h * 0.05f, float(w), h * 0.2f, hex(0x000000), 0.4f);
        c.text(game.title, w / 2.0f, h * 0.08f, 3.2f, hex(0xffffff));
        c.text(game.tagline, w / 2.0f, h * 0.15f, 1.6f, game.accent, false);
        c.rect(w * 0.2f, h * 0.86f, w * 0.8f, h * 0.94f, game.accent);
        c.text("FREE TO PLAY", w / 2.0f, h * 0.88f, 2.4f, hex(0x101010), false);
    }
    // Comes last, so it shades the lettering and panels along with the scene.
    c.vignette(layout == Layout::Icon ? 0.3f : 0.5f);
    return c;
}

}  // namespace

// Returns an empty string on success and a message otherwise. An existing folder is no error and
// files in it are overwritten; the first failure ends the run and leaves earlier pictures in
// place.
std::string makeArt(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot make " + folder.string() + ": " + ec.message();
    for (const Game& game : kGames) {
        const std::string stem = (folder / game.stem).string();
        const Canvas icon = draw(game, Layout::Icon), wide = draw(game, Layout::Wide), full = draw(game, Layout::Full);
        // The writers return 0 on failure, and && skips the remaining ones. Each bytes() temporary
        // lives until the whole expression ends, so its data pointer stays valid during the call.
        const bool ok =
            stbi_write_png((stem + "_icon.png").c_str(), icon.width(), icon.height(), 3, icon.bytes().data(), icon.width() * 3) &&
            stbi_write_jpg((stem + "_wide.jpg").c_str(), wide.width(), wide.height(), 3, wide.bytes().data(), 88) &&
            stbi_write_jpg((stem + "_full.jpg").c_str(), full.width(), full.height(), 3, full.bytes().data(), 88);
        if (!ok) return "cannot write the pictures of " + stem;
    }
    return {};
}

}  // namespace promo_server
