/*
 * Checks ETC1 decoding against blocks whose colours were computed by hand, then encoding by
 * sending pixels through the encoder and back. Pixels are a 4 x 4 RGBA block in row order, and the
 * decode and flat-colour tests read only what comes out of the decoder. The encoder tests
 * therefore lean on the decoder being right, which the hand-made blocks establish separately. The
 * last test compares the encoder's several code paths with each other instead of with expected
 * pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/image/Etc1.h"

namespace etc1 = engine::etc1;

namespace {

using Pixels = std::array<std::uint8_t, 64>;

Pixels decoded(const etc1::Block& block) {
    Pixels out{};
    etc1::decodeBlock(block, out);
    return out;
}

glm::ivec3 at(const Pixels& p, int x, int y) {
    // Four bytes a pixel, rows of four: pixel (3,3) starts at byte (3 * 4 + 3) * 4 = 60. Alpha at
    // i + 3 is left out.
    const int i = (y * 4 + x) * 4;
    return {p[i], p[i + 1], p[i + 2]};
}

// Blocks worked out by hand from the format: base colours, tables, the flip
// and the per-pixel indices (pixel x, y is bit x * 4 + y of each half word).
TEST(Etc1Decode, IndividualModeSideBySide) {
    // Left 4-bit (15, 0, 0) with table 0, right (0, 15, 0) with table 7.
    // Pixel (0,0) has index 3 (-large), pixel (3,3) index 2 (-small), the
    // rest index 0 (+small).
    const etc1::Block block = {0xF0, 0x0F, 0x00, 0x1C, 0x80, 0x01, 0x00, 0x01};
    // Table 0 holds the steps 2 and 8, table 7 holds 47 and 183. Pixel (0,0) is 255 - 8 = 247 in
    // red, and its green and blue clamp from -8 to 0. Pixel (3,3) is 255 - 47 = 208 in green. The
    // step is added to all three channels, which is why (1,2) reads 2 in green and blue.
    const Pixels p = decoded(block);
    EXPECT_EQ(at(p, 0, 0), glm::ivec3(247, 0, 0));
    EXPECT_EQ(at(p, 1, 2), glm::ivec3(255, 2, 2));
    EXPECT_EQ(at(p, 2, 0), glm::ivec3(47, 255, 47));
    EXPECT_EQ(at(p, 3, 3), glm::ivec3(0, 208, 0));
    for (int i = 3; i < 64; i += 4) EXPECT_EQ(p[static_cast<std::size_t>(i)], 255);
}

TEST(Etc1Decode, DifferentialModeAboveAndBelow) {
    // 5-bit base (16, 31, 0), deltas (-1, -4, +3): second base (15, 27, 3);
    // expanded (132, 255, 0) and (123, 222, 24). Tables 2 above, 5 below.
    // Pixel (1,0) index 1 (+large), pixel (2,3) index 3 (-large).
    const etc1::Block block = {0x87, 0xFC, 0x03, 0x57, 0x08, 0x00, 0x08, 0x10};
    // Table 2 holds 9 and 29, table 5 holds 24 and 80. Pixel (1,0) is 132 + 29 = 161 in red, pixel
    // (2,3) is 123 - 80 = 43, and its blue clamps from 24 - 80 to 0. Pixel (3,1) lies in the upper
    // half and (0,2) in the lower, so the pair also shows that the halves meet below row 1.
    const Pixels p = decoded(block);
    EXPECT_EQ(at(p, 0, 0), glm::ivec3(141, 255, 9));
    EXPECT_EQ(at(p, 1, 0), glm::ivec3(161, 255, 29));
    EXPECT_EQ(at(p, 3, 1), glm::ivec3(141, 255, 9));
    EXPECT_EQ(at(p, 0, 2), glm::ivec3(147, 246, 48));
    EXPECT_EQ(at(p, 2, 3), glm::ivec3(43, 142, 0));
}

std::vector<std::uint8_t> gradient(glm::ivec2 size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size.x + x) * 4;
            // The waves stay within 28 to 228, so the cast to a byte cannot wrap. They change by
            // at most about 8 levels from one pixel to the next, smooth enough for two base
            // colours a block.
            p[0] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.04));
            p[1] = static_cast<std::uint8_t>(128 + 100 * std::cos(y * 0.05));
            p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.05 + y * 0.03));
            p[3] = 255;
        }
    return rgba;
}

TEST(Etc1Encode, ReproducesPicturesWellAtAnySize) {
    struct Case {
        glm::ivec2 size;
        double minimumPsnr;
    };
    // 5 x 3 and 1 x 1 do not fill their blocks: 5 x 3 takes two blocks across and one down, 16
    // bytes. Decoding must then drop the padding again, since the result has to match the input in
    // byte count.
    for (const Case& c : {Case{{64, 64}, 36.0}, Case{{300, 200}, 36.0}, Case{{5, 3}, 36.0}, Case{{1, 1}, 40.0}}) {
        const auto rgba = gradient(c.size);
        const auto blocks = etc1::encode(rgba, c.size);
        ASSERT_EQ(blocks.size(), etc1::blockCount(c.size) * etc1::kBlockBytes);
        const auto back = etc1::decode(blocks, c.size);
        ASSERT_EQ(back.size(), rgba.size());
        EXPECT_GE(etc1::rgbPsnr(rgba, back), c.minimumPsnr) << c.size.x << "x" << c.size.y;
    }
}

TEST(Etc1Encode, FlatColoursComeBackWithinTheFormatsStep) {
    for (const glm::ivec3 colour : {glm::ivec3(0, 0, 0), glm::ivec3(255, 255, 255), glm::ivec3(200, 40, 90),
                                    glm::ivec3(3, 250, 128)}) {
        Pixels in{};
        for (int i = 0; i < 16; ++i) {
            in[static_cast<std::size_t>(i * 4)] = static_cast<std::uint8_t>(colour.r);
            in[static_cast<std::size_t>(i * 4 + 1)] = static_cast<std::uint8_t>(colour.g);
            in[static_cast<std::size_t>(i * 4 + 2)] = static_cast<std::uint8_t>(colour.b);
            in[static_cast<std::size_t>(i * 4 + 3)] = 255;
        }
        const Pixels out = decoded(etc1::encodeBlock(in));
        // Five-bit colours lie 8 or 9 levels apart, so the nearest is at most 4 away. Every index
        // also adds or subtracts at least 2, which gives the 6 allowed here.
        for (int i = 0; i < 16; ++i)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(out[static_cast<std::size_t>(i * 4 + ch)], in[static_cast<std::size_t>(i * 4 + ch)], 6)
                    << "pixel " << i << " channel " << ch;
    }
}

TEST(Etc1Encode, SplitsAHardEdgeAlongTheRightAxis) {
    // Top half black, bottom half white: only the above/below split keeps it.
    Pixels in{};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t v = y < 2 ? 0 : 255;
            for (int ch = 0; ch < 3; ++ch) in[static_cast<std::size_t>((y * 4 + x) * 4 + ch)] = v;
            in[static_cast<std::size_t>((y * 4 + x) * 4 + 3)] = 255;
        }
    const etc1::Block block = etc1::encodeBlock(in);
    // The flip flag is the lowest bit of byte 3, below the differential bit and the two table
    // numbers. Set means one half above the other.
    EXPECT_EQ(block[3] & 1, 1) << "flip bit";
    const Pixels out = decoded(block);
    // Row 1 is the last black row and row 2 the first white one, so these two pixels sit right
    // against the edge.
    EXPECT_LE(at(out, 1, 1).r, 8);
    EXPECT_GE(at(out, 2, 2).r, 247);
}

}  // namespace

namespace {

TEST(Etc1Encode, TheVectorEncodersMatchThePlainOneBitForBit) {
    // Random blocks, and blocks near black and white where clamping and
    // ties decide.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The 32-bit product wraps by design, and the top byte is taken because the low bits of
        // such a generator repeat after short periods. The fixed seed makes a failing block number
        // reproducible.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    for (int n = 0; n < 3000; ++n) {
        Pixels in{};
        const int kind = n % 3;
        for (int i = 0; i < 64; ++i) {
            const auto v = next();
            // Kind 0 covers the whole byte range, kind 1 gives 0 to 11 and kind 2 gives 244 to
            // 255. Alpha bytes are filled the same way, so the paths must agree for any alpha too.
            in[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kind == 0 ? v : kind == 1 ? v % 12 : 255 - v % 12);
        }
        const std::vector<etc1::Block> ways = etc1::encodeBlockEveryWay(in);
        // With fewer than two results the loop below would compare nothing and still pass.
        ASSERT_GE(ways.size(), 2u);
        for (std::size_t w = 1; w < ways.size(); ++w) ASSERT_EQ(ways[w], ways[0]) << "block " << n << ", path " << w;
        ASSERT_EQ(etc1::encodeBlock(in), ways[0]);
    }
}

}  // namespace
