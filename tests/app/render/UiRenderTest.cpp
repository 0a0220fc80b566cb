#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "support/RenderApi.h"
#include "engine/core/Log.h"
#include "engine/image/PngWriter.h"
#include "engine/image/Sprite.h"
#include "engine/render/StbImage.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace render_test {
namespace {

using engine::Canvas;
using engine::Image;
using engine::RectTransform;

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr glm::vec4 kMagenta{1, 0, 1, 1};
constexpr glm::vec4 kBlack{0, 0, 0, 1};

class UiRender : public RenderFixture {
protected:
    engine::GameObject& canvas(int sortingOrder = 0) {
        engine::GameObject& o = world()->createObject("Canvas");
        o.addComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A rectangle of `size` canvas units centred at `anchor` (0..1 of the parent).
    RectTransform& element(engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size) {
        engine::GameObject& o = world()->createObject("Element", &parent);
        auto& rect = o.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        return rect;
    }
    Image& image(RectTransform& rect, const glm::vec4& colour, const std::string& sprite = "") {
        auto& i = rect.gameObject().addComponent<Image>();
        i.color = colour;
        i.sprite = sprite;
        return i;
    }
};

TEST_F(UiRender, AFilledImageCoversItsFillAmountOfItsRectangleFromTheLeft) {
    for (const float fill : {0.25f, 0.5f, 0.75f}) {
        start();
        // 960 x 540 canvas units at the centre: pixels 80..240 x 45..135.
        Image& bar = image(element(canvas(), {0.5f, 0.5f}, {960, 540}), kGreen);
        bar.filled = true;
        bar.setFillAmount(fill);
        const Picture p = frame();
        const int edge = 80 + static_cast<int>(160 * fill);
        EXPECT_TRUE(near(p.atFromBottom(edge - 2, 90), kGreen, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(edge + 2, 90), kBlack, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(82, 90), kGreen, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(78, 90), kBlack, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(82, 47), kGreen, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(82, 43), kBlack, 0)) << fill;
    }
}

TEST_F(UiRender, TextDrawsInsideItsRectangleOnlyAndIsRemadeOnlyWhenItChanges) {
    start();
    // 1200 x 300 units: pixels 60..260 x 65..115.
    RectTransform& rect = element(canvas(), {0.5f, 0.5f}, {1200, 300});
    auto& text = rect.gameObject().addComponent<engine::Text>();
    text.text = "Hello";
    text.fontSize = 120;
    const Picture p = frame();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const bool lit = p.atFromBottom(x, y).r > 128;
            const bool in = x >= 60 && x < 260 && y >= 65 && y < 115;
            (in ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);

    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 1) << "the same string is drawn from its texture";
    text.color = kRed;
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 1) << "a colour is a tint, not a new texture";
    text.text = "Hello!";
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 2);
}

TEST_F(UiRender, CanvasesDrawBySortingOrderThenHierarchyAndHiddenImagesLetTheOthersShow) {
    struct Case {
        int redOrder;
        int blueOrder;
        bool redEnabled;
        glm::vec4 centre;
    };
    const Case cases[] = {
        {0, 1, true, kBlue},
        {1, 0, true, kRed},
        {0, 0, true, kBlue},  // same order: the later canvas on top
        {1, 0, false, kBlue},
    };
    for (const Case& c : cases) {
        start();
        Image& red = image(element(canvas(c.redOrder), {0.5f, 0.5f}, {1920, 1080}), kRed);
        image(element(canvas(c.blueOrder), {0.5f, 0.5f}, {1920, 1080}), kBlue);
        red.setEnabled(c.redEnabled);
        EXPECT_TRUE(near(frame().at(kSize.x / 2, kSize.y / 2), c.centre, 0))
            << c.redOrder << " " << c.blueOrder << " " << c.redEnabled;
    }
}

TEST_F(UiRender, AScrollViewShowsItsContentOnlyInsideItsViewport) {
    // The view: 960 x 540 units at the centre, pixels 80..240 x 45..135. Its
    // content (red, text included) and a sibling beside it (green) reach across
    // the whole screen width.
    enum class Viewport { Own, Child, Off };
    for (const Viewport viewport : {Viewport::Own, Viewport::Child, Viewport::Off}) {
        start();
        RectTransform& view = element(canvas(), {0.5f, 0.5f}, {960, 540});
        auto& scroll = view.gameObject().addComponent<engine::ScrollRect>();
        RectTransform* holder = &view;
        if (viewport == Viewport::Child) {
            // A narrower viewport inside the view: pixels 120..200.
            holder = &element(view.gameObject(), {0.5f, 0.5f}, {480, 540});
            scroll.viewport = holder;
        }
        RectTransform& content = element(holder->gameObject(), {0.5f, 0.5f}, {1920, 540});
        image(content, kRed);
        auto& text = content.gameObject().addComponent<engine::Text>();
        text.text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
        text.fontSize = 200;
        text.color = kRed;
        scroll.content = &content;
        image(element(canvas(), {0.5f, 0.1f}, {1920, 60}), kGreen);
        if (viewport == Viewport::Off) scroll.setEnabled(false);
        const Picture p = frame();
        const int left = viewport == Viewport::Child ? 120 : 80;
        const int right = viewport == Viewport::Child ? 200 : 240;
        const char* label = viewport == Viewport::Own ? "own" : viewport == Viewport::Child ? "child" : "off";
        EXPECT_TRUE(near(p.atFromBottom(160, 90), kRed, 0)) << label;
        EXPECT_TRUE(near(p.atFromBottom(left + 2, 90), kRed, 0)) << label;
        EXPECT_TRUE(near(p.atFromBottom(right - 2, 90), kRed, 0)) << label;
        const glm::vec4 outside = viewport == Viewport::Off ? kRed : kBlack;
        EXPECT_TRUE(near(p.atFromBottom(left - 3, 90), outside, 0)) << label;
        EXPECT_TRUE(near(p.atFromBottom(right + 3, 90), outside, 0)) << label;
        EXPECT_TRUE(near(p.atFromBottom(10, 18), kGreen, 0)) << label << ": outside the view nothing is clipped";
    }
}

TEST_F(UiRender, SpritesComeFromFilesOrBytesAndBrokenOnesAreMagentaWithOneLine) {
    std::vector<std::uint8_t> blue(64);
    std::vector<std::uint8_t> green(64);
    for (int i = 0; i < 16; ++i) {
        blue[static_cast<std::size_t>(i * 4 + 2)] = 255;
        green[static_cast<std::size_t>(i * 4 + 1)] = 255;
        blue[static_cast<std::size_t>(i * 4 + 3)] = green[static_cast<std::size_t>(i * 4 + 3)] = 255;
    }
    std::string error;
    ASSERT_TRUE(engine::writePng(contentDir_ / "textures" / "blue.png", blue, {4, 4}, error)) << error;
    ASSERT_TRUE(engine::writePng(contentDir_ / "green.png", green, {4, 4}, error)) << error;
    std::ifstream in(contentDir_ / "green.png", std::ios::binary);
    const std::vector<std::uint8_t> greenBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    start();
    EXPECT_TRUE(renderer().addSprite("promo", greenBytes));
    const std::string junk = "not a picture";
    EXPECT_FALSE(renderer().addSprite("broken", {reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}));
    engine::GameObject& root = canvas();
    const char* sprites[] = {"blue", "promo", "broken", "nowhere"};
    for (int i = 0; i < 4; ++i) image(element(root, {0.125f + 0.25f * i, 0.5f}, {200, 200}), glm::vec4(1), sprites[i]);
    frame();
    const Picture p = frame();

    EXPECT_TRUE(near(p.atFromBottom(40, 90), kBlue, 0));
    EXPECT_TRUE(near(p.atFromBottom(120, 90), kGreen, 0));
    EXPECT_TRUE(near(p.atFromBottom(200, 90), kMagenta, 0));
    EXPECT_TRUE(near(p.atFromBottom(280, 90), kMagenta, 0));
    int brokenLines = 0;
    int missingLines = 0;
    for (const engine::LogLine& line : world().log().captured()) {
        brokenLines += line.text.rfind("Render: [sprite broken]", 0) == 0;
        missingLines += line.text.find("Render: [sprite ") == 0 && line.text.find("nowhere") != std::string::npos;
    }
    EXPECT_EQ(brokenLines, 1);
    EXPECT_EQ(missingLines, 1) << "reported once, not every frame";
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// 16 x 16: the top half green, the bottom half red (rows top first).
std::shared_ptr<engine::Texture2D> greenOverRed(engine::TextureFormat format) {
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = rgba.data() + (y * 16 + x) * 4;
            p[0] = y < 8 ? 0 : 255;
            p[1] = y < 8 ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    auto texture = std::make_shared<engine::Texture2D>(glm::ivec2(1), format);
    texture->setPixels({16, 16}, rgba);
    return texture;
}

TEST_F(UiRender, RuntimeSpritesDrawTheirRectangleTheRightWayUpInEveryFormat) {
    for (const auto format : {engine::TextureFormat::Rgba8, engine::TextureFormat::Rgb8, engine::TextureFormat::Etc1Rgb}) {
        start();
        const auto texture = greenOverRed(format);
        // 960 x 540 units at the centre: pixels 80..240 x 45..135.
        Image& whole = image(element(canvas(), {0.5f, 0.5f}, {960, 540}), glm::vec4(1.0f));
        whole.runtimeSprite = engine::Sprite::create(texture, {0, 0, 16, 16}, {0.5f, 0.5f});
        Picture p = frame();
        EXPECT_TRUE(near(p.atFromBottom(160, 125), kGreen, 12)) << static_cast<int>(format);
        EXPECT_TRUE(near(p.atFromBottom(160, 55), kRed, 12)) << static_cast<int>(format);

        // The rectangle's y counts from the bottom: its lower half is red.
        whole.runtimeSprite = engine::Sprite::create(texture, {0, 0, 16, 8}, {0.0f, 0.0f});
        p = frame();
        EXPECT_TRUE(near(p.atFromBottom(160, 125), kRed, 12)) << static_cast<int>(format);
        EXPECT_TRUE(near(p.atFromBottom(160, 55), kRed, 12)) << static_cast<int>(format);
        EXPECT_EQ(world().log().count(engine::LogLevel::Error), 0);
        if (format == engine::TextureFormat::Etc1Rgb && renderer().textures()->etc1().compressed) {
            EXPECT_TRUE(world().log().contains("ETC1 textures go to GL compressed"));
        }
        // Every ES 3.0 reads ETC1 blocks as ETC2 RGB, as phones take them.
        if (test_support::renderApi() == engine::HeadlessContext::Api::GLES30) {
            EXPECT_EQ(renderer().textures()->etc1().format, static_cast<GLenum>(GL_COMPRESSED_RGB8_ETC2));
        }
    }
}

TEST_F(UiRender, RuntimeTexturesUploadOnceAndAgainOnlyAfterAChange) {
    start();
    auto texture = greenOverRed(engine::TextureFormat::Etc1Rgb);
    Image& shown = image(element(canvas(), {0.5f, 0.5f}, {960, 540}), glm::vec4(1.0f));
    shown.runtimeSprite = engine::Sprite::create(texture, {0, 0, 16, 16}, {0.5f, 0.5f});
    frame();
    engine::TextureCache& cache = *renderer().textures();
    const GLuint first = cache.runtime(texture).id();
    frame();
    EXPECT_EQ(cache.runtime(texture).id(), first);
    texture->copyFrom(*engine::Texture2D::fromRgba({4, 4}, std::vector<std::uint8_t>(64, 255)));
    const Picture p = frame();
    EXPECT_TRUE(near(p.atFromBottom(160, 90), glm::vec4(1.0f), 12)) << "new pixels show";
    shown.runtimeSprite.reset();
    texture.reset();
    frame();
    EXPECT_EQ(cache.runtimeCount(), 0u) << "the upload goes with the texture";
}

TEST_F(UiRender, WithoutEtcInTheGlEtc1TexturesAreDecodedToRgb) {
    start();
    engine::TextureCache plain(contentDir_ / "textures", renderer().context()->life(), world().log(),
                               engine::Etc1Support{});
    const auto texture = greenOverRed(engine::TextureFormat::Etc1Rgb);
    const engine::Texture& uploaded = plain.runtime(texture);
    ASSERT_TRUE(uploaded);
    EXPECT_FALSE(uploaded.topRowAtZero());
    const std::vector<std::uint8_t> back = readTextureLevel(uploaded.id(), 0, {16, 16});
    // GL rows go bottom first: row 0 is the red bottom, row 15 the green top.
    EXPECT_GT(back[0], 240);
    EXPECT_LT(back[1], 15);
    EXPECT_LT(back[15 * 64], 15);
    EXPECT_GT(back[15 * 64 + 1], 240);
    EXPECT_TRUE(world().log().contains("decoded to RGB"));
}

}  // namespace
}  // namespace render_test
