#include "engine/image/Etc1.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::etc1 {

namespace {

// Intensity modifiers: a table holds {small, large}; a pixel adds +small,
// +large, -small or -large to its sub-block's base colour.
constexpr int kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Pixel index (msb, lsb) -> modifier: 00 +small, 01 +large, 10 -small, 11 -large.
constexpr int modifierOf(int table, int index) {
    const int magnitude = kModifiers[table][index & 1];
    return (index & 2) ? -magnitude : magnitude;
}

constexpr std::uint8_t clamp255(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
constexpr int expand4(int c) { return (c << 4) | c; }
constexpr int expand5(int c) { return (c << 3) | (c >> 2); }

// Four floats, one per modifier table: tables 0-3 and 4-7 in two SSE
// registers (GCC/Clang vector extension).
typedef float Tables4 __attribute__((vector_size(16)));

// Per table, the error of a pixel whose channel sum lies s away from its
// base's: a modifier m moves all three channels alike, so the squared error
// is |p - b|^2 - 2 m s + 3 m^2 (clamping aside) and the best m depends on s
// alone. These hold 3 m^2 and -2 m for the small and large magnitudes.
constexpr Tables4 kSmallSquare[2] = {{12, 75, 243, 507}, {972, 1728, 3267, 6627}};
constexpr Tables4 kSmallSlope[2] = {{-4, -10, -18, -26}, {-36, -48, -66, -94}};
constexpr Tables4 kLargeSquare[2] = {{192, 867, 2523, 5292}, {10800, 19200, 33708, 100467}};
constexpr Tables4 kLargeSlope[2] = {{-16, -34, -58, -84}, {-120, -160, -212, -366}};

// One sub-block of 8 pixels: their channel sums (r + g + b), the per-channel
// sums and the sum of squares.
struct Half {
    int luma[8];
    int sum[3];
    int squares;
};

struct HalfChoice {
    int table;
    float error;
};

HalfChoice chooseTable(const Half& half, const int base[3]) {
    const int baseLuma = base[0] + base[1] + base[2];
    Tables4 low = {}, high = {};
    for (int i = 0; i < 8; ++i) {
        const float s = static_cast<float>(std::abs(half.luma[i] - baseLuma));
        const Tables4 smallLow = kSmallSquare[0] + s * kSmallSlope[0];
        const Tables4 largeLow = kLargeSquare[0] + s * kLargeSlope[0];
        const Tables4 smallHigh = kSmallSquare[1] + s * kSmallSlope[1];
        const Tables4 largeHigh = kLargeSquare[1] + s * kLargeSlope[1];
        low += smallLow < largeLow ? smallLow : largeLow;
        high += smallHigh < largeHigh ? smallHigh : largeHigh;
    }
    const float total[8] = {low[0], low[1], low[2], low[3], high[0], high[1], high[2], high[3]};
    int best = 0;
    for (int t = 1; t < 8; ++t)
        if (total[t] < total[best]) best = t;
    // |p - b|^2 over the half from its sums.
    int d2 = half.squares;
    for (int ch = 0; ch < 3; ++ch) d2 += base[ch] * (8 * base[ch] - 2 * half.sum[ch]);
    return {best, total[best] + static_cast<float>(d2)};
}

// The nearest of the four levels by channel-sum distance. On a tie the
// modifier points to the nearer end of the range, where clamping makes it
// exact (black stays black).
int pixelIndex(int luma, int baseLuma, int table) {
    const int s = luma - baseLuma;
    const int useLarge = 2 * std::abs(s) > 3 * (kModifiers[table][0] + kModifiers[table][1]);
    const bool down = s < 0 || (s == 0 && baseLuma < 3 * 128);
    return (down ? 2 : 0) | useLarge;
}

struct Candidate {
    bool flip = false;
    bool differential = false;
    int code[2][3]{};  // quantised base colours (4 or 5 bits)
    int base[2][3]{};  // expanded to 8 bits
    int table[2]{};
    float error = 0.0f;
};

int quantise(int sum8, int levels) {
    // Nearest level of an 8-pixel channel sum: round(sum / 8 * levels / 255).
    return (sum8 * levels + 4 * 255) / (8 * 255);
}

Candidate evaluate(const Half& first, const Half& second, bool flip) {
    Candidate c;
    c.flip = flip;
    int q5[2][3];
    bool fits = true;
    for (int ch = 0; ch < 3; ++ch) {
        q5[0][ch] = quantise(first.sum[ch], 31);
        q5[1][ch] = quantise(second.sum[ch], 31);
        const int delta = q5[1][ch] - q5[0][ch];
        fits = fits && delta >= -4 && delta <= 3;
    }
    c.differential = fits;
    const Half* halves[2] = {&first, &second};
    for (int h = 0; h < 2; ++h)
        for (int ch = 0; ch < 3; ++ch) {
            c.code[h][ch] = fits ? q5[h][ch] : quantise(halves[h]->sum[ch], 15);
            c.base[h][ch] = fits ? expand5(c.code[h][ch]) : expand4(c.code[h][ch]);
        }
    for (int h = 0; h < 2; ++h) {
        const HalfChoice choice = chooseTable(*halves[h], c.base[h]);
        c.table[h] = choice.table;
        c.error += choice.error;
    }
    return c;
}

// 16 pixels at `rgba` with `stride` bytes between rows.
Block encodeRows(const std::uint8_t* rgba, std::size_t stride) {
    int luma[4][4];
    int sumCol[4][3] = {}, sumRow[4][3] = {};
    int sqCol[4] = {}, sqRow[4] = {};
    for (int y = 0; y < 4; ++y) {
        const std::uint8_t* row = rgba + y * stride;
        for (int x = 0; x < 4; ++x) {
            const int r = row[x * 4], g = row[x * 4 + 1], b = row[x * 4 + 2];
            luma[y][x] = r + g + b;
            const int sq = r * r + g * g + b * b;
            sumCol[x][0] += r, sumCol[x][1] += g, sumCol[x][2] += b;
            sumRow[y][0] += r, sumRow[y][1] += g, sumRow[y][2] += b;
            sqCol[x] += sq;
            sqRow[y] += sq;
        }
    }
    Half left{}, right{}, top{}, bottom{};
    for (int ch = 0; ch < 3; ++ch) {
        left.sum[ch] = sumCol[0][ch] + sumCol[1][ch];
        right.sum[ch] = sumCol[2][ch] + sumCol[3][ch];
        top.sum[ch] = sumRow[0][ch] + sumRow[1][ch];
        bottom.sum[ch] = sumRow[2][ch] + sumRow[3][ch];
    }
    left.squares = sqCol[0] + sqCol[1];
    right.squares = sqCol[2] + sqCol[3];
    top.squares = sqRow[0] + sqRow[1];
    bottom.squares = sqRow[2] + sqRow[3];
    for (int i = 0; i < 8; ++i) {
        left.luma[i] = luma[i >> 1][i & 1];
        right.luma[i] = luma[i >> 1][2 + (i & 1)];
        top.luma[i] = luma[i >> 2][i & 3];
        bottom.luma[i] = luma[2 + (i >> 2)][i & 3];
    }
    const Candidate columns = evaluate(left, right, false);
    const Candidate rows = evaluate(top, bottom, true);
    const Candidate& c = rows.error < columns.error ? rows : columns;

    Block out{};
    for (int ch = 0; ch < 3; ++ch) {
        if (c.differential) {
            const int delta = c.code[1][ch] - c.code[0][ch];
            out[ch] = static_cast<std::uint8_t>((c.code[0][ch] << 3) | (delta & 7));
        } else {
            out[ch] = static_cast<std::uint8_t>((c.code[0][ch] << 4) | c.code[1][ch]);
        }
    }
    out[3] = static_cast<std::uint8_t>((c.table[0] << 5) | (c.table[1] << 2) | (c.differential ? 2 : 0) |
                                       (c.flip ? 1 : 0));
    const int baseLuma[2] = {c.base[0][0] + c.base[0][1] + c.base[0][2], c.base[1][0] + c.base[1][1] + c.base[1][2]};
    std::uint32_t indices = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int h = c.flip ? (y >= 2) : (x >= 2);
            const int index = pixelIndex(luma[y][x], baseLuma[h], c.table[h]);
            const int bit = x * 4 + y;
            indices |= static_cast<std::uint32_t>(index & 1) << bit;
            indices |= static_cast<std::uint32_t>(index >> 1) << (bit + 16);
        }
    out[4] = static_cast<std::uint8_t>(indices >> 24);
    out[5] = static_cast<std::uint8_t>(indices >> 16);
    out[6] = static_cast<std::uint8_t>(indices >> 8);
    out[7] = static_cast<std::uint8_t>(indices);
    return out;
}

}  // namespace

std::size_t blockCount(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return 0;
    return static_cast<std::size_t>((size.x + 3) / 4) * static_cast<std::size_t>((size.y + 3) / 4);
}

Block encodeBlock(std::span<const std::uint8_t, 64> rgba) { return encodeRows(rgba.data(), 16); }

void decodeBlock(std::span<const std::uint8_t, kBlockBytes> block, std::span<std::uint8_t, 64> rgba) {
    const bool differential = block[3] & 2;
    const bool flip = block[3] & 1;
    const int tables[2] = {block[3] >> 5, (block[3] >> 2) & 7};
    int base[2][3];
    for (int ch = 0; ch < 3; ++ch) {
        if (differential) {
            const int first = block[ch] >> 3;
            int delta = block[ch] & 7;
            if (delta >= 4) delta -= 8;
            // A second colour outside 0..31 is not a valid ETC1 block; wrap
            // it as the hardware's 5-bit adder does.
            const int second = (first + delta) & 31;
            base[0][ch] = expand5(first);
            base[1][ch] = expand5(second);
        } else {
            base[0][ch] = expand4(block[ch] >> 4);
            base[1][ch] = expand4(block[ch] & 15);
        }
    }
    const std::uint32_t indices = (static_cast<std::uint32_t>(block[4]) << 24) |
                                  (static_cast<std::uint32_t>(block[5]) << 16) |
                                  (static_cast<std::uint32_t>(block[6]) << 8) | block[7];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int h = flip ? (y >= 2) : (x >= 2);
            const int bit = x * 4 + y;
            const int index = static_cast<int>(((indices >> (bit + 16)) & 1) << 1 | ((indices >> bit) & 1));
            const int m = modifierOf(tables[h], index);
            std::uint8_t* p = rgba.data() + (y * 4 + x) * 4;
            for (int ch = 0; ch < 3; ++ch) p[ch] = clamp255(base[h][ch] + m);
            p[3] = 255;
        }
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> rgba, glm::ivec2 size) {
    std::vector<std::uint8_t> out(blockCount(size) * kBlockBytes);
    if (out.empty() || rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        return out;
    const int blocksX = (size.x + 3) / 4;
    const int blocksY = (size.y + 3) / 4;
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    std::array<std::uint8_t, 64> edge;
    std::uint8_t* dst = out.data();
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            Block block;
            if (bx * 4 + 4 <= size.x && by * 4 + 4 <= size.y) {
                block = encodeRows(rgba.data() + static_cast<std::size_t>(by) * 4 * stride + bx * 16, stride);
            } else {
                for (int y = 0; y < 4; ++y) {
                    const int sy = std::min(by * 4 + y, size.y - 1);
                    for (int x = 0; x < 4; ++x) {
                        const int sx = std::min(bx * 4 + x, size.x - 1);
                        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(sy) * stride + sx * 4;
                        std::copy(src, src + 4, edge.data() + (y * 4 + x) * 4);
                    }
                }
                block = encodeRows(edge.data(), 16);
            }
            dst = std::copy(block.begin(), block.end(), dst);
        }
    return out;
}

std::vector<std::uint8_t> decode(std::span<const std::uint8_t> blocks, glm::ivec2 size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(size.x, 0)) *
                                  static_cast<std::size_t>(std::max(size.y, 0)) * 4);
    if (out.empty() || blocks.size() < blockCount(size) * kBlockBytes) return out;
    const int blocksX = (size.x + 3) / 4;
    const int blocksY = (size.y + 3) / 4;
    std::array<std::uint8_t, 64> pixels;
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            const std::size_t offset = (static_cast<std::size_t>(by) * blocksX + bx) * kBlockBytes;
            decodeBlock(std::span<const std::uint8_t, kBlockBytes>(blocks.data() + offset, kBlockBytes), pixels);
            for (int y = 0; y < 4 && by * 4 + y < size.y; ++y)
                for (int x = 0; x < 4 && bx * 4 + x < size.x; ++x) {
                    const std::uint8_t* src = pixels.data() + (y * 4 + x) * 4;
                    std::uint8_t* dst =
                        out.data() + (static_cast<std::size_t>(by * 4 + y) * size.x + (bx * 4 + x)) * 4;
                    std::copy(src, src + 4, dst);
                }
        }
    return out;
}

double rgbPsnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = std::min(a.size(), b.size()) / 4;
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            const double d = static_cast<double>(a[i * 4 + ch]) - static_cast<double>(b[i * 4 + ch]);
            sum += d * d;
        }
    const double mse = sum / static_cast<double>(n * 3);
    if (mse == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace engine::etc1
