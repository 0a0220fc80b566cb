/*
 * Covers how a sprite turns a pixel rectangle and a relative pivot into texture coordinates, which
 * rectangles it refuses, and how textures behave in each storage format. Textures are compared
 * through toRgba, which gives a common form whatever the format holds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"

using engine::Sprite;
using engine::SpriteRect;
using engine::Texture2D;
using engine::TextureFormat;

namespace {

std::vector<std::uint8_t> grey(glm::ivec2 size, std::uint8_t level) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4, level);
    // The fill also set alpha to the level, so every fourth byte is put back to opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

TEST(Sprites, WholeTextureRectanglesWithCentreAndCornerPivots) {
    const auto texture = Texture2D::fromRgba({300, 200}, grey({300, 200}, 128));
    const auto centred = Sprite::create(texture, {0, 0, 300, 200}, {0.5f, 0.5f});
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->pivotPixels(), glm::vec2(150, 100));
    EXPECT_EQ(centred->uvRect(), glm::vec4(0, 0, 1, 1));
    const auto corner = Sprite::create(texture, {0, 0, 300, 200}, {0.0f, 0.0f});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->pivotPixels(), glm::vec2(0, 0));
    // Divided by the texture size this gives 150/300, 50/200, 75/300 and 100/200. All four are
    // exact in binary, so the floats can be compared with equality.
    const auto part = Sprite::create(texture, {150, 50, 75, 100}, {0.5f, 0.5f});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->uvRect(), glm::vec4(0.5f, 0.25f, 0.25f, 0.5f));
    EXPECT_EQ(&part->texture(), texture.get()) << "a sprite shares its texture";
}

TEST(Sprites, RectanglesOutsideTheTextureOrEmptyAreRefused) {
    const auto texture = Texture2D::fromRgba({64, 32}, grey({64, 32}, 10));
    // Each rectangle breaks one rule: a pixel too wide, a pixel too tall, a negative origin, no
    // width, and a right edge at 60 + 5 = 65 in a texture of 64.
    for (const SpriteRect& rect : {SpriteRect{0, 0, 65, 32}, SpriteRect{0, 0, 64, 33}, SpriteRect{-1, 0, 10, 10},
                                   SpriteRect{10, 10, 0, 5}, SpriteRect{60, 0, 5, 5}})
        EXPECT_EQ(Sprite::create(texture, rect, {0.5f, 0.5f}), nullptr)
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    EXPECT_EQ(Sprite::create(nullptr, {0, 0, 1, 1}, {0, 0}), nullptr);
}

TEST(Textures, LoadImageIntoAnEtc1TextureTakesTheSizeAndKeepsTheFormat) {
    Texture2D texture({4, 4}, TextureFormat::Etc1Rgb);
    const auto source = Texture2D::fromRgba({30, 20}, grey({30, 20}, 200));
    const std::uint64_t before = texture.revision();
    texture.copyFrom(*source);
    EXPECT_EQ(texture.size(), glm::ivec2(30, 20));
    EXPECT_EQ(texture.format(), TextureFormat::Etc1Rgb);
    // 30 x 20 pixels round up to 8 x 5 blocks of 8 bytes, 320 in all.
    EXPECT_EQ(texture.data().size(), 8u * 5u * 8u);
    EXPECT_GT(texture.revision(), before) << "the renderer uploads it again";
    const auto back = texture.toRgba();
    ASSERT_EQ(back.size(), 30u * 20u * 4u);
    // ETC1 can store this grey closely: the 5-bit value 24 expands to 198, and the smallest step
    // of 2 brings it to 200.
    for (std::size_t i = 0; i < back.size(); i += 4) ASSERT_NEAR(back[i], 200, 3);
}

TEST(Textures, BytesThatDoNotDecodeLeaveTheMissingImage) {
    Texture2D texture({16, 16}, TextureFormat::Rgb8);
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    std::string error;
    // A failed load still changes the texture: it takes the size and pixels of the missing image
    // but keeps its own format.
    EXPECT_FALSE(texture.loadImage(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(texture.size(), Texture2D::missingImage().size());
    EXPECT_EQ(texture.format(), TextureFormat::Rgb8);
    EXPECT_EQ(texture.toRgba(), Texture2D::missingImage().toRgba());
    EXPECT_FALSE(texture.loadImage({}, &error));
}

TEST(Textures, NewTexturesAreBlackInEveryFormat) {
    for (TextureFormat format : {TextureFormat::Rgba8, TextureFormat::Rgb8, TextureFormat::Etc1Rgb}) {
        const Texture2D texture({6, 5}, format);
        EXPECT_EQ(texture.data().size(), engine::textureDataSize(format, {6, 5}));
        // The expected picture is opaque black, which zeroed storage would not give. Zeroed RGBA
        // would be transparent, and a zeroed ETC1 block decodes to (2, 2, 2), because index 0 of
        // table 0 adds 2.
        EXPECT_EQ(texture.toRgba(), grey({6, 5}, 0)) << static_cast<int>(format);
    }
}

}  // namespace
