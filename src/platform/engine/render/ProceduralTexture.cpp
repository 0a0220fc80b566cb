#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr std::array<std::string_view, 20> kNames = {
    "@facade",  "@roof",      "@asphalt", "@pavement", "@grass", "@water", "@clouds",
    "@soft",    "@spark",     "@smoke",   "@ring",     "@chunk", "@icon_up", "@icon_down",
    "@icon_fly", "@button",   "@gauge",   "@panel",    "@plate", "@frame"};

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    // The shifts fold high bits into the low ones, which matters because lattice keeps only the
    // low 16 bits.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int y, int period, std::uint32_t seed) {
    // % keeps the sign of its left side, so the period is added and the remainder taken again:
    // with period 4, -1 becomes 3 and 4 becomes 0. Cell `period` is thus cell 0, which joins
    // opposite edges. The period must be above zero.
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

// Smooth value noise in 0..1 over a unit square that repeats every `period`
// cells; (u, v) in 0..1 covers the square once.
float noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // Eases the blend so its slope is zero at both ends of a cell (0.25 becomes about 0.16); a
    // plain linear blend would show creases along the cell borders.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = lattice(ix, iy, period, seed);
    const float b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed);
    const float d = lattice(ix + 1, iy + 1, period, seed);
    return std::lerp(std::lerp(a, b, sx), std::lerp(c, d, sx), sy);
}

// Octaves of noise, each twice as fine and half as strong, still tiling.
float fractal(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole number of cells keeps every octave repeating at the edge of the square.
        // From period 8, three octaves use 8, 16 and 32 cells with weights 0.5, 0.25 and 0.125;
        // each has its own seed so that they don't line up.
        sum += weight * noise(u, v, period << o, seed + static_cast<std::uint32_t>(o));
        total += weight;
        weight *= 0.5f;
    }
    // Brings the sum back to 0..1 whatever the octave count, which must be at least 1 or this
    // divides zero by zero.
    return sum / total;
}

// 1 between `from` and `to`, 0 outside, with a ramp `soft` wide centred on each edge. For band(u,
// 0.16, 0.84, 0.01) the result is 0 at 0.155, 0.5 at 0.16 and 1 at 0.165. `soft` must not be zero.
float band(float x, float from, float to, float soft) {
    return std::clamp(std::min(x - from, to - x) / soft + 0.5f, 0.0f, 1.0f);
}

using Shade = std::function<glm::vec4(float u, float v)>;

ProceduralImage paint(int size, const Shade& shade) {
    ProceduralImage image;
    image.size = {size, size};
    image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // v = 0 at the bottom row, as the shaders count it.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // Some shaders overshoot: grass can reach about 1.2 in red, which would be 306 and
            // wrap to a dark 50 when cut to a byte.
            const glm::vec4 c = glm::clamp(shade(u, v), glm::vec4(0.0f), glm::vec4(1.0f));
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 4; ++k) image.rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    return image;
}

// One bay of one floor: plaster around a framed window with a sill. The
// renderer's colour tints the plaster; the glass stays dark and blue.
glm::vec4 facade(float u, float v) {
    const float grain = 0.9f + 0.1f * fractal(u, v, 8, 3, 11);
    glm::vec3 c(0.93f * grain);
    // A darker band where the floors meet.
    c *= 1.0f - 0.22f * band(v, -0.02f, 0.06f, 0.02f) - 0.22f * band(v, 0.98f, 1.06f, 0.02f);
    const float frame = band(u, 0.16f, 0.84f, 0.01f) * band(v, 0.28f, 0.86f, 0.01f);
    const float glass = band(u, 0.2f, 0.8f, 0.01f) * band(v, 0.32f, 0.82f, 0.01f);
    const float mullion = band(u, 0.485f, 0.515f, 0.008f);
    c = glm::mix(c, glm::vec3(0.82f, 0.82f, 0.8f), frame);
    // Sky reflected in the upper panes, darker below.
    const glm::vec3 pane = glm::mix(glm::vec3(0.1f, 0.15f, 0.24f), glm::vec3(0.36f, 0.48f, 0.62f),
                                    std::clamp((v - 0.32f) / 0.5f, 0.0f, 1.0f) * 0.8f + 0.1f * noise(u, v, 4, 5));
    // Painted over the frame, which stays visible in the 0.04 border around the glass and along
    // the mullion cut out of it.
    c = glm::mix(c, pane, glass * (1.0f - mullion));
    const float sill = band(u, 0.13f, 0.87f, 0.01f) * band(v, 0.24f, 0.28f, 0.01f);
    c = glm::mix(c, glm::vec3(0.62f), sill);
    return {c, 1.0f};
}

glm::vec4 roof(float u, float v) {
    const float gravel = fractal(u, v, 16, 3, 21);
    // Each max covers two of the four edges. Near u = 0 and v = 1 both are 1, so the sum is capped
    // below to keep that corner from being darkened twice.
    const float seam = std::max(band(u, -0.01f, 0.01f, 0.005f), band(v, -0.01f, 0.01f, 0.005f)) +
                       std::max(band(u, 0.99f, 1.01f, 0.005f), band(v, 0.99f, 1.01f, 0.005f));
    const glm::vec3 c = glm::vec3(0.62f + 0.3f * gravel) * (1.0f - 0.35f * std::min(seam, 1.0f));
    return {c, 1.0f};
}

glm::vec4 asphalt(float u, float v) {
    const float grain = fractal(u, v, 32, 3, 31);
    const float patch = fractal(u, v, 4, 2, 37);
    const float value = 0.78f + 0.32f * (grain - 0.5f) + 0.18f * (patch - 0.5f);
    return {glm::vec3(value), 1.0f};
}

glm::vec4 pavement(float u, float v) {
    // 4 x 4 slabs with grout between them.
    const float su = u * 4.0f - std::floor(u * 4.0f);
    const float sv = v * 4.0f - std::floor(v * 4.0f);
    const float grout = 1.0f - band(su, 0.03f, 0.97f, 0.02f) * band(sv, 0.03f, 0.97f, 0.02f);
    // One lattice value for the whole slab, indices 0 to 3, so each slab has its own flat shade.
    const float slab = lattice(static_cast<int>(u * 4.0f), static_cast<int>(v * 4.0f), 4, 41);
    const float value = (0.88f + 0.1f * slab) * (0.94f + 0.08f * fractal(u, v, 16, 2, 43)) * (1.0f - 0.3f * grout);
    return {glm::vec3(value), 1.0f};
}

glm::vec4 grass(float u, float v) {
    const float blades = fractal(u, v, 64, 2, 51);
    const float patches = fractal(u, v, 4, 3, 53);
    const float light = 0.72f + 0.35f * (blades - 0.5f) + 0.3f * (patches - 0.5f);
    // Drier patches lean yellow.
    const glm::vec3 tint = glm::mix(glm::vec3(0.95f, 1.05f, 0.9f), glm::vec3(1.15f, 1.05f, 0.7f),
                                    std::clamp((patches - 0.55f) * 3.0f, 0.0f, 1.0f));
    return {tint * light, 1.0f};
}

glm::vec4 water(float u, float v) {
    // The sideways shift comes from noise that itself repeats, so the bent ripples still tile. It
    // can push u to 1.3, which lattice wraps.
    const float ripples = fractal(u + 0.3f * noise(u, v, 4, 61), v, 8, 3, 63);
    const float value = 0.8f + 0.35f * (ripples - 0.5f);
    const float glint = std::pow(std::clamp((ripples - 0.62f) * 4.0f, 0.0f, 1.0f), 2.0f) * 0.35f;
    return {glm::vec3(value * 0.9f + glint, value + glint, value * 1.05f + glint), 1.0f};
}

glm::vec4 clouds(float u, float v) {
    const float n = fractal(u, v, 4, 5, 71);
    // Noise up to 0.5 leaves clear sky; cover is full from about 0.81.
    const float cover = std::clamp((n - 0.5f) * 3.2f, 0.0f, 1.0f);
    return {glm::vec3(cover), cover};
}

// 0 at the centre, 1 at the middle of each side and about 1.41 in the corners, hence the clamps on
// 1 - r in the callers.
float radius(float u, float v) { return std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f; }

glm::vec4 soft(float u, float v) {
    const float r = radius(u, v);
    const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
    return {1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)};
}

glm::vec4 spark(float u, float v) {
    const float r = radius(u, v);
    const float core = std::clamp(1.0f - r * 2.2f, 0.0f, 1.0f);
    const float cross = std::max(std::clamp(1.0f - std::abs(u - 0.5f) * 24.0f, 0.0f, 1.0f),
                                 std::clamp(1.0f - std::abs(v - 0.5f) * 24.0f, 0.0f, 1.0f)) *
                        std::clamp(1.0f - r, 0.0f, 1.0f);
    const float glow = std::clamp(1.0f - r, 0.0f, 1.0f);
    return {1.0f, 1.0f, 1.0f, std::clamp(core + 0.6f * cross + 0.25f * glow * glow, 0.0f, 1.0f)};
}

// A puff of dust: a soft spot with a lumpy, brighter-topped body.
glm::vec4 smoke(float u, float v) {
    const float r = radius(u, v);
    const float lumps = fractal(u, v, 4, 3, 97);
    const float edge = std::clamp((1.0f - r) * 1.6f - (1.0f - lumps) * 0.6f, 0.0f, 1.0f);
    const float shade = 0.78f + 0.22f * v;
    return {glm::vec3(shade), edge * edge * (3.0f - 2.0f * edge)};
}

// A shock wave seen from above: a bright thin band at 0.8 of the radius,
// a softer glow inside it, clear in the middle and outside.
glm::vec4 ring(float u, float v) {
    const float r = radius(u, v);
    const float band = std::clamp(1.0f - std::abs(r - 0.82f) / 0.1f, 0.0f, 1.0f);
    const float inner = std::clamp((r - 0.35f) / 0.47f, 0.0f, 1.0f) * (r < 0.82f ? 1.0f : 0.0f);
    return {1.0f, 1.0f, 1.0f, std::clamp(band * band * (3.0f - 2.0f * band) + 0.25f * inner * inner, 0.0f, 1.0f)};
}

// A broken piece of stone: a rough six-sided outline, lit from the top left.
glm::vec4 chunk(float u, float v) {
    const glm::vec2 p(u - 0.5f, v - 0.5f);
    const float angle = std::atan2(p.y, p.x);
    const float corner = std::fmod(angle / 6.2831853f * 6.0f + 6.5f, 1.0f);
    const float outline = 0.34f + 0.06f * std::abs(corner - 0.5f) * 2.0f + 0.05f * (noise(u, v, 3, 13) - 0.5f);
    const float d = glm::length(p);
    const float alpha = std::clamp((outline - d) * 64.0f, 0.0f, 1.0f);
    const float light = std::clamp(0.75f + (p.y - p.x) * 0.9f, 0.35f, 1.1f) * (0.85f + 0.3f * noise(u, v, 8, 29));
    return {glm::vec3(std::min(light, 1.0f)), alpha};
}

// A button face: a rounded square (tinted by the Image's colour) with a dark
// arrow. `dir` +1 points up, -1 down; `twin` draws two stacked chevrons.
glm::vec4 icon(float u, float v, float dir, bool twin) {
    const glm::vec2 p(u - 0.5f, v - 0.5f);
    // Zero within 0.34 of the centre on both axes, so only what lies beyond that inner square
    // counts towards the distance. Along an axis the outline falls at 0.34 + 0.12 = 0.46.
    const glm::vec2 q = glm::max(glm::abs(p) - glm::vec2(0.34f), glm::vec2(0.0f));
    const float corner = glm::length(q) - 0.12f;  // < 0 inside the rounded square
    // 128 matches the size the icons are painted at, turning the distance into pixels so the edge
    // fades over about one pixel. Change both together.
    const float alpha = std::clamp(0.5f - corner * 128.0f, 0.0f, 1.0f);
    const auto chevron = [&](float centre) {
        const float y = (p.y - centre) * dir;
        // With dir +1 the stroke follows |x| + y = 0.1: its tip is 0.1 above `centre`, and at |x|
        // = 0.24 it has dropped to 0.14 below.
        const float arm = std::abs(std::abs(p.x) + y - 0.1f);  // an upward V
        return std::abs(p.x) < 0.24f && arm < 0.055f ? 1.0f : 0.0f;
    };
    float mark = 0.0f;
    if (twin) mark = std::max(chevron(0.1f), chevron(-0.1f));
    else mark = std::max(chevron(0.06f), (std::abs(p.x) < 0.045f && p.y * dir > -0.26f && p.y * dir < 0.12f) ? 1.0f : 0.0f);
    const glm::vec3 c = glm::mix(glm::vec3(1.0f), glm::vec3(0.1f, 0.12f, 0.16f), mark);
    return {c, alpha};
}

// Layers of the interface's shapes: a soft drop shadow (black, so the
// Image's tint leaves it black) under a face lit from above.
glm::vec4 overShadow(glm::vec3 face, float faceCover, float shadowCover) {
    const float a = faceCover + shadowCover * (1.0f - faceCover);
    if (a <= 0.0f) return glm::vec4(0.0f);
    return {face * faceCover / a, a};
}

float edgeCover(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

// A round button: the face (white at the top, darker towards the bottom, a
// bright rim above and a dark one below) over a shadow dropped down.
glm::vec4 button(float u, float v) {
    constexpr float kPixel = 1.0f / 128.0f;
    const glm::vec2 p(u - 0.5f, v - 0.53f);
    const float d = glm::length(p) - 0.42f;
    const float below = glm::length(glm::vec2(u - 0.5f, v - 0.47f)) - 0.38f;
    const float shadow = 0.5f * std::clamp(1.0f - below / 0.1f, 0.0f, 1.0f);
    const float light = 0.8f + 0.2f * std::clamp(p.y / 0.42f * 0.5f + 0.5f, 0.0f, 1.0f);
    const float rim = std::clamp(1.0f + d / 0.03f, 0.0f, 1.0f);
    const float shade = light * (1.0f - 0.35f * rim * std::clamp(-p.y / 0.2f, 0.0f, 1.0f)) +
                        0.25f * rim * std::clamp(p.y / 0.2f, 0.0f, 1.0f);
    return overShadow(glm::vec3(std::min(shade, 1.0f)), edgeCover(d, kPixel), shadow * shadow * 1.8f);
}

// A gauge's ring, white, for radial fills.
glm::vec4 gauge(float u, float v) {
    constexpr float kPixel = 1.0f / 128.0f;
    const float d = std::abs(radius(u, v) * 0.5f - 0.44f) - 0.045f;
    return {1.0f, 1.0f, 1.0f, edgeCover(d, kPixel)};
}

// Nine-slice pictures: each quarter side holds a rounded corner and its
// shadow. `frame`: a light line round a darker body (panels); else a face
// lit from above (plates and wide buttons).
glm::vec4 roundedBox(float u, float v, bool frame) {
    constexpr float kPixel = 1.0f / 128.0f;
    const auto boxDistance = [](glm::vec2 p, float inset, float radius) {
        const glm::vec2 q = glm::max(glm::abs(p) - glm::vec2(0.5f - inset - radius), glm::vec2(0.0f));
        return glm::length(q) - radius;
    };
    // Panels keep a wide shadow; plates sit close to their rectangle's edge.
    const glm::vec2 p(u - 0.5f, v - 0.5f);
    const float inset = frame ? 0.1f : 0.06f;
    const float d = boxDistance(p, inset, frame ? 0.14f : 0.17f);
    const float s = boxDistance(p + glm::vec2(0.0f, frame ? 0.035f : 0.02f), inset, frame ? 0.14f : 0.17f);
    const float shadow = 0.55f * std::pow(std::clamp(1.0f - s / (frame ? 0.09f : 0.05f), 0.0f, 1.0f), 2.0f);
    float shade;
    if (frame) {
        const float line = std::clamp(1.0f + (d + 0.03f) / kPixel, 0.0f, 1.0f);
        shade = glm::mix(0.55f + 0.08f * std::clamp(p.y * 2.0f + 0.5f, 0.0f, 1.0f), 1.0f, line);
    } else {
        const float top = std::clamp(p.y * 2.5f + 0.5f, 0.0f, 1.0f);
        const float rim = std::clamp(1.0f + (d + 0.02f) / kPixel, 0.0f, 1.0f);
        shade = (0.82f + 0.18f * top) * (1.0f - 0.3f * rim * (p.y < 0.0f ? 1.0f : 0.0f));
    }
    return overShadow(glm::vec3(shade), edgeCover(d, kPixel), shadow);
}

// A rounded ring lit from above with a soft shadow outside it and nothing
// inside, for nine-slicing round a picture drawn under it (a map).
glm::vec4 frameRing(float u, float v) {
    constexpr float kPixel = 1.0f / 128.0f;
    const auto boxDistance = [](glm::vec2 p, float inset, float radius) {
        const glm::vec2 q = glm::max(glm::abs(p) - glm::vec2(0.5f - inset - radius), glm::vec2(0.0f));
        return glm::length(q) - radius;
    };
    const glm::vec2 p(u - 0.5f, v - 0.5f);
    const float outer = boxDistance(p, 0.06f, 0.17f);
    const float inner = boxDistance(p, 0.16f, 0.04f);
    const float ring = std::max(outer, -inner);
    const float s = boxDistance(p + glm::vec2(0.0f, 0.02f), 0.06f, 0.17f);
    const float shadow = 0.55f * std::pow(std::clamp(1.0f - s / 0.05f, 0.0f, 1.0f), 2.0f) *
                         std::clamp(0.5f + inner / kPixel, 0.0f, 1.0f);
    const float top = std::clamp(p.y * 2.5f + 0.5f, 0.0f, 1.0f);
    return overShadow(glm::vec3(0.78f + 0.22f * top), edgeCover(ring, kPixel), shadow);
}

}  // namespace

// Tests the prefix only: an unknown name such as "@other" passes here but gets nullopt from
// makeProceduralTexture.
bool isProceduralName(std::string_view name) { return !name.empty() && name.front() == '@'; }

std::span<const std::string_view> proceduralTextureNames() { return kNames; }

std::optional<ProceduralImage> makeProceduralTexture(std::string_view name) {
    if (name == "@facade") return paint(128, facade);
    if (name == "@roof") return paint(128, roof);
    if (name == "@asphalt") return paint(128, asphalt);
    if (name == "@pavement") return paint(128, pavement);
    if (name == "@grass") return paint(128, grass);
    if (name == "@water") return paint(128, water);
    if (name == "@clouds") return paint(256, clouds);
    if (name == "@soft") return paint(64, soft);
    if (name == "@spark") return paint(64, spark);
    if (name == "@smoke") return paint(64, smoke);
    if (name == "@ring") return paint(128, ring);
    if (name == "@chunk") return paint(32, chunk);
    if (name == "@icon_up") return paint(128, [](float u, float v) { return icon(u, v, 1.0f, false); });
    if (name == "@icon_down") return paint(128, [](float u, float v) { return icon(u, v, -1.0f, false); });
    if (name == "@icon_fly") return paint(128, [](float u, float v) { return icon(u, v, 1.0f, true); });
    if (name == "@button") return paint(128, button);
    if (name == "@gauge") return paint(128, gauge);
    if (name == "@panel") return paint(128, [](float u, float v) { return roundedBox(u, v, true); });
    if (name == "@plate") return paint(128, [](float u, float v) { return roundedBox(u, v, false); });
    if (name == "@frame") return paint(128, frameRing);
    return std::nullopt;
}

}  // namespace engine
