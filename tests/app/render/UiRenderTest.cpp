/*
 * Checks how UI elements reach the screen: image fills and slices, text, groups, canvases, scroll
 * views and sprites. The helpers build a canvas, a rectangle in it and an image on that; a test
 * then runs a frame and probes pixels. The world has no camera, and what no element covers is
 * expected to be black. A canvas is 1920 x 1080 units on a 320 x 180 picture, so 6 units make a
 * pixel, and atFromBottom() counts y upwards as the canvas does. Text is judged by the bounds of
 * its lit pixels, caching by counters and GL ids that must hold still between frames.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "RenderFixture.h"
#include "support/RenderApi.h"
#include "engine/core/Log.h"
#include "engine/image/PngWriter.h"
#include "engine/image/Sprite.h"
#include "engine/render/StbImage.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "promo/PromoImages.h"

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

// Builders for the UI tests, to be called after start(). The references they return point into the
// current world and must not be used once start() has made another.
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
        // Both anchors are the same point, so the rectangle does not stretch with its parent and
        // sizeDelta is its whole size.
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
        // The rectangle is 160 pixels wide from 80, so a fill of 0.25 ends at 80 + 40 = 120: 118
        // is green and 122 black. The probes keep 2 pixels or more from an edge, so its exact
        // rounding does not matter.
        const int edge = 80 + static_cast<int>(160 * fill);
        EXPECT_TRUE(near(p.atFromBottom(edge - 2, 90), kGreen, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(edge + 2, 90), kBlack, 0)) << fill;
        // The left edge at 80 and the bottom edge at 45 stay put whatever the fill amount is.
        EXPECT_TRUE(near(p.atFromBottom(82, 90), kGreen, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(78, 90), kBlack, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(82, 47), kGreen, 0)) << fill;
        EXPECT_TRUE(near(p.atFromBottom(82, 43), kBlack, 0)) << fill;
    }
}

// Each fill method from each kind of origin, on a 540 x 540 unit square at
// the centre (pixels 115..205 x 45..135). Points are in the square's own
// 0..1 coordinates, from its bottom left.
TEST_F(UiRender, FilledImagesShowTheirShareByMethodFromTheirOrigin) {
    using engine::FillMethod;
    using engine::FillOrigin;
    struct Case {
        const char* what;
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        std::vector<glm::vec2> lit;
        std::vector<glm::vec2> dark;
    };
    // A radial fill sweeps about a pivot: a corner for radial90, the middle of a side for
    // radial180, the centre for radial360. Radial90 from the top right with 0.25 sweeps 22.5
    // degrees from the right side: (0.95, 0.2) is atan(0.05 / 0.8) = 3.6 degrees off it and lit,
    // while (0.5, 0.5) at 45 degrees is dark. Empty and full circles have cases of their own
    // because the sweep's start and end meet on one line there, which is where the probes around
    // (0.5, 0.9) lie.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Start, true, 0.3f, {{0.1f, 0.5f}, {0.25f, 0.9f}},
         {{0.35f, 0.5f}, {0.9f, 0.5f}}},
        {"horizontal from the right", FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, {{0.9f, 0.5f}},
         {{0.6f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the bottom", FillMethod::Vertical, FillOrigin::Bottom, true, 0.3f, {{0.5f, 0.1f}},
         {{0.5f, 0.4f}, {0.5f, 0.9f}}},
        {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, true, 0.3f, {{0.5f, 0.9f}},
         {{0.5f, 0.6f}, {0.5f, 0.1f}}},
        // Half of a quarter turn: the diagonal through the corner.
        {"radial90 clockwise from the bottom left: up the left side first", FillMethod::Radial90, FillOrigin::Start,
         true, 0.5f, {{0.2f, 0.8f}, {0.05f, 0.5f}}, {{0.8f, 0.2f}, {0.5f, 0.05f}}},
        {"radial90 the other way: along the bottom first", FillMethod::Radial90, FillOrigin::BottomLeft, false, 0.5f,
         {{0.8f, 0.2f}}, {{0.2f, 0.8f}}},
        {"radial90 clockwise from the top right: down the right side first", FillMethod::Radial90,
         FillOrigin::TopRight, true, 0.25f, {{0.95f, 0.2f}}, {{0.5f, 0.5f}, {0.2f, 0.95f}}},
        {"radial180 clockwise from the bottom: the left half first", FillMethod::Radial180, FillOrigin::Start, true,
         0.5f, {{0.2f, 0.3f}, {0.45f, 0.9f}}, {{0.8f, 0.3f}, {0.55f, 0.9f}}},
        {"radial180 clockwise from the top: the right half first", FillMethod::Radial180, FillOrigin::Top, true, 0.5f,
         {{0.8f, 0.7f}}, {{0.2f, 0.7f}}},
        {"radial360 clockwise from 12 o'clock, a quarter", FillMethod::Radial360, FillOrigin::Start, true, 0.25f,
         {{0.75f, 0.75f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        {"radial360 half full: the right half", FillMethod::Radial360, FillOrigin::Top, true, 0.5f,
         {{0.75f, 0.75f}, {0.75f, 0.25f}}, {{0.25f, 0.75f}, {0.25f, 0.25f}}},
        {"radial360 counter-clockwise from 6 o'clock", FillMethod::Radial360, FillOrigin::Bottom, false, 0.25f,
         {{0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
        {"radial360 clockwise from 9 o'clock, three quarters", FillMethod::Radial360, FillOrigin::Left, true, 0.75f,
         {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}}, {{0.25f, 0.25f}}},
        {"radial360 empty", FillMethod::Radial360, FillOrigin::Start, true, 0.0f, {},
         {{0.5f, 0.9f}, {0.55f, 0.9f}, {0.45f, 0.9f}, {0.5f, 0.5f}}},
        {"radial360 full", FillMethod::Radial360, FillOrigin::Start, true, 1.0f,
         {{0.5f, 0.9f}, {0.55f, 0.9f}, {0.45f, 0.9f}, {0.1f, 0.1f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        Image& gauge = image(element(canvas(), {0.5f, 0.5f}, {540, 540}), kGreen);
        gauge.filled = true;
        gauge.fillMethod = c.method;
        gauge.fillOrigin = c.origin;
        gauge.fillClockwise = c.clockwise;
        gauge.setFillAmount(c.amount);
        const Picture p = frame();
        // Maps the square's own coordinates to pixels, 540 units being 90 pixels: (0.75, 0.25) is
        // pixel (115 + 67, 45 + 22) = (182, 67).
        auto at = [&](glm::vec2 local) {
            return p.atFromBottom(115 + static_cast<int>(90 * local.x), 45 + static_cast<int>(90 * local.y));
        };
        for (const glm::vec2 point : c.lit) EXPECT_TRUE(near(at(point), kGreen, 0)) << point.x << ", " << point.y;
        for (const glm::vec2 point : c.dark) EXPECT_TRUE(near(at(point), kBlack, 0)) << point.x << ", " << point.y;
        EXPECT_TRUE(near(p.atFromBottom(110, 90), kBlack, 0)) << "nothing outside the square";
    }
}

// The lit pixels of a frame: their box, by row.
struct Ink {
    // Starts inside out, with the low bounds above any pixel and the high ones below, so the first
    // lit pixel sets all four. While nothing is lit, right stays -1, and any() relies on that.
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    bool any() const { return right >= 0; }
};

// Scans rows from fromY up to but not including toY, counted from the bottom, and takes a pixel as
// lit by its red alone. So it finds white or red text but not pure green or blue.
Ink inkOf(const Picture& p, int fromY = 0, int toY = kSize.y) {
    Ink ink;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < kSize.x; ++x)
            if (p.atFromBottom(x, y).r > 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
    return ink;
}

// Where ink sits between two pixel edges: against the low one, centred, or
// against the high one (glyphs keep a little room above and below).
enum class Side { Low, Middle, High };
// For the low and high sides two things must hold: the ink comes within `room` of its edge, and
// its far end does not cross the middle, so ink spread over the whole width fails. Between 10 and
// 310 with room 6, low ink must start by 16 and end before 160.
void expectAt(Side side, int inkLow, int inkHigh, int low, int high, int room) {
    const int middle = (low + high) / 2;
    switch (side) {
    case Side::Low:
        EXPECT_LE(inkLow, low + room);
        EXPECT_LT(inkHigh, middle);
        break;
    case Side::Middle: EXPECT_NEAR((inkLow + inkHigh) / 2, middle, room); break;
    case Side::High:
        EXPECT_GE(inkHigh, high - room);
        EXPECT_GT(inkLow, middle);
        break;
    }
}

// A 1800 x 900 unit label (pixels 10..310 x 15..165) at each alignment.
TEST_F(UiRender, TextSitsInItsRectangleAsItsAlignmentsSay) {
    using engine::HorizontalAlignment;
    using engine::VerticalAlignment;
    struct Case {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        Side across, up;
    };
    // Each of the six alignments comes up once instead of in all nine pairs, since the two axes
    // are checked apart.
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, Side::Low, Side::High},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, Side::Middle, Side::Middle},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, Side::High, Side::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        start();
        RectTransform& rect = element(canvas(), {0.5f, 0.5f}, {1800, 900});
        auto& text = rect.gameObject().addComponent<engine::Text>();
        text.text = "Hello";
        text.fontSize = 120;
        text.horizontalAlignment = c.horizontal;
        text.verticalAlignment = c.vertical;
        const Ink ink = inkOf(frame());
        ASSERT_TRUE(ink.any());
        expectAt(c.across, ink.left, ink.right, 10, 310, 6);
        // Rows are counted upwards, so text at the top has to be at the high side.
        expectAt(c.up, ink.bottom, ink.top, 15, 165, 8);
    }
}

// A label too long for its 900 unit width (pixels 85..235) breaks into lines
// with wrap, lined up as it is aligned; without wrap it stays one line, cut
// at the rectangle's edge.
TEST_F(UiRender, TextWrapsAtItsWidthOnlyWithWrapAndLinesUpItsLines) {
    using engine::HorizontalAlignment;
    struct Case {
        const char* what;
        bool wrap;
        HorizontalAlignment align;
    };
    const Case cases[] = {
        {"wrapped, left", true, HorizontalAlignment::Left},
        {"wrapped, right", true, HorizontalAlignment::Right},
        {"one line", false, HorizontalAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        RectTransform& rect = element(canvas(), {0.5f, 0.5f}, {900, 900});
        auto& text = rect.gameObject().addComponent<engine::Text>();
        text.text = "WIDE WIDE WIDE WIDE I";
        text.fontSize = 120;
        text.wrap = c.wrap;
        text.horizontalAlignment = c.align;
        const Picture p = frame();
        const Ink all = inkOf(p);
        ASSERT_TRUE(all.any());
        EXPECT_GE(all.left, 85);
        EXPECT_LE(all.right, 235);
        const int lineHeight = 20;  // 120 units at 1/6 pixel a unit
        if (!c.wrap) {
            EXPECT_LE(all.top - all.bottom, lineHeight) << "one line";
            EXPECT_GE(all.right, 233) << "cut at the rectangle's right edge";
            continue;
        }
        // Ink from top to bottom of 30 rows or more cannot come from one line of 20.
        EXPECT_GE(all.top - all.bottom, 3 * lineHeight / 2) << "two lines";
        // "WIDE WIDE" over the longer "WIDE WIDE I": they start together, or
        // end together (the breaking space left out).
        const Ink first = inkOf(p, all.top - lineHeight + 6, all.top + 1);
        // The two windows take 15 rows down from the top of the ink and 14 up from its bottom.
        // Both are shorter than a line of 20, and in ink more than 30 rows tall they do not meet,
        // so neither takes in the other line.
        const Ink last = inkOf(p, all.bottom, all.bottom + lineHeight - 6);
        ASSERT_TRUE(first.any() && last.any());
        // The last line has one letter more. The difference in length is what tells the alignments
        // apart, as lines of equal length would share both ends.
        EXPECT_GT(last.right - last.left, first.right - first.left + 8);
        if (c.align == HorizontalAlignment::Left) {
            EXPECT_NEAR(last.left, first.left, 3);
        } else {
            EXPECT_NEAR(last.right, first.right, 3);
        }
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
    // Both counts are needed: no ink outside proves nothing if no text was drawn at all.
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);

    // The counter runs on across frames, so a value still at 1 after this second frame means
    // nothing was remade.
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 1) << "the same string is drawn from its texture";
    text.color = kRed;
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 1) << "a colour is a tint, not a new texture";
    text.text = "Hello!";
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 2);
}

// The lit box of pixels of one colour channel (0 red, 1 green, 2 blue), the others dark.
Ink inkIn(const Picture& p, int channel) {
    Ink ink;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const Pixel px = p.atFromBottom(x, y);
            const int v[3] = {px.r, px.g, px.b};
            // The asked channel must be above 160 and the other two at most 60, found by going
            // round modulo 3: for channel 2 they are 0 and 1. Pixels where two colours blend, such
            // as (128, 128, 0) between glyph and outline, count for neither.
            if (v[channel] <= 160 || v[(channel + 1) % 3] > 60 || v[(channel + 2) % 3] > 60) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y);
        }
    return ink;
}

// A green "H" 100 pixels tall (600 units at 1/6 pixel a unit) with a red
// outline of 4 pixels and a blue shadow 6 pixels right and 6 down.
TEST_F(UiRender, ALabelsOutlineAndShadowRingItsGlyphsInTheirOwnColours) {
    struct Case {
        const char* what;
        float outline;
        glm::vec2 shadow;
        float alpha;
    };
    const Case cases[] = {
        {"plain", 0, {0, 0}, 1},
        {"outlined", 24, {0, 0}, 1},
        {"shadowed", 0, {36, -36}, 1},
        {"both", 24, {36, -36}, 1},
        {"both, half faded", 24, {36, -36}, 0.5f},
    };
    // Filled by the first case and kept for the later ones, so the plain label has to stay first
    // in the table.
    Ink plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        RectTransform& rect = element(canvas(), {0.5f, 0.5f}, {1500, 900});
        auto& text = rect.gameObject().addComponent<engine::Text>();
        text.text = "H";
        text.fontSize = 600;
        text.color = {0, 1, 0, c.alpha};
        text.outline = c.outline;
        text.outlineColor = kRed;
        text.shadow = c.shadow;
        text.shadowColor = kBlue;
        const Picture p = frame();
        const Ink glyph = inkIn(p, 1);
        const Ink ring = inkIn(p, 0);
        const Ink shade = inkIn(p, 2);
        // At half strength no channel gets over the 160 that inkIn() asks for, so this case is
        // measured apart and leaves before a glyph is required. The outline and shadow colours
        // have an alpha of 1; they come out halved because the alpha of the text colour fades the
        // whole label.
        if (c.alpha < 1.0f) {
            // Over black: every colour at half its strength, none at full.
            int strongest = 0;
            for (int y = 0; y < kSize.y; ++y)
                for (int x = 0; x < kSize.x; ++x) {
                    const Pixel px = p.atFromBottom(x, y);
                    strongest = std::max({strongest, px.r, px.g, px.b});
                }
            EXPECT_NEAR(strongest, 128, 6);
            continue;
        }
        ASSERT_TRUE(glyph.any());
        if (!plain.any()) {
            plain = glyph;
            EXPECT_FALSE(ring.any() || shade.any()) << "a plain label is its glyphs only";
            continue;
        }
        EXPECT_NEAR(glyph.left, plain.left, 1) << "the glyphs stay where the alignment put them";
        EXPECT_NEAR(glyph.top, plain.top, 1);
        EXPECT_EQ(ring.any(), c.outline > 0);
        if (ring.any()) {
            EXPECT_NEAR(ring.left, glyph.left - 4, 1);
            EXPECT_NEAR(ring.top, glyph.top + 4, 1);
            EXPECT_NEAR(ring.bottom, glyph.bottom - 4, 1);
        }
        ASSERT_EQ(shade.any(), c.shadow.x > 0);
        if (shade.any()) {
            // The shadow shows only where nothing stands over it: down and right.
            const Ink over = ring.any() ? ring : glyph;
            // The shadow is that of the label with its outline: with both, its right end is 4 + 6
            // = 10 pixels past the glyph's.
            EXPECT_NEAR(shade.right, over.right + 6, 1);
            EXPECT_NEAR(shade.bottom, over.bottom - 6, 1);
            EXPECT_GT(shade.left, over.left);
        }
    }
}

TEST_F(UiRender, ALabelIsRemadeWhenItsOutlineOrShadowChangesNotTheirColours) {
    start();
    auto& text = element(canvas(), {0.5f, 0.5f}, {1200, 300}).gameObject().addComponent<engine::Text>();
    text.text = "Hello";
    text.fontSize = 120;
    // Set before the first frame, so this outline is part of the first texture and the count
    // starts from 1.
    text.outline = 6;
    frame();
    text.outlineColor = kBlue;
    text.shadowColor = kRed;
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 1) << "colours are uniforms";
    // A shadow changes the shape in the texture, as dropping the outline does below, so each adds
    // one to the count.
    text.shadow = {12, -12};
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 2);
    text.outline = 0;
    frame();
    EXPECT_EQ(renderer().stats().textTexturesMade, 3);
}

// A 16 x 16 sprite whose outer 4 pixels are red and middle green, on a
// 1200 x 600 unit image (pixels 60..260 x 40..140).
TEST_F(UiRender, ANineSlicedSpriteKeepsItsBordersAtTheirSizeAndStretchesItsMiddle) {
    // Filling with 255 sets the alpha, which the loop leaves alone.
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Columns and rows 0 to 3 and 12 to 15 are border, which leaves a middle of 8 x 8.
            const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
            std::uint8_t* px = &rgba[static_cast<std::size_t>((y * 16 + x) * 4)];
            px[0] = edge ? 255 : 0;
            px[1] = edge ? 0 : 255;
            px[2] = 0;
        }
    std::string error;
    // The image asks for "framed", the file's name without its ending, so the file has to be in
    // the textures folder before a frame draws it.
    ASSERT_TRUE(engine::writePng(contentDir_ / "textures" / "framed.png", rgba, {16, 16}, error)) << error;
    for (const float border : {0.0f, 60.0f}) {
        SCOPED_TRACE(border);
        start();
        Image& framed = image(element(canvas(), {0.5f, 0.5f}, {1200, 600}), glm::vec4(1), "framed");
        framed.border = border;
        const Picture p = frame();
        // Sliced, each border is 10 pixels; stretched whole, a quarter: 50 across, 25 up.
        const bool sliced = border > 0.0f;
        // The first two probes are 4 pixels in from the left and 3 up from the bottom, red either
        // way. The next two are 20 in and 16 up: past a border of 10 pixels but within the 50 and
        // 25 of a stretched one, so they tell the two apart.
        EXPECT_TRUE(isRed(p.atFromBottom(64, 90)));
        EXPECT_TRUE(isRed(p.atFromBottom(160, 43)));
        EXPECT_TRUE(near(p.atFromBottom(80, 90), sliced ? kGreen : kRed, 40));
        EXPECT_TRUE(near(p.atFromBottom(160, 56), sliced ? kGreen : kRed, 40));
        EXPECT_TRUE(near(p.atFromBottom(160, 90), kGreen, 40));
        EXPECT_TRUE(near(p.atFromBottom(57, 90), kBlack, 0));
    }
}

// A red 600 x 600 unit square (pixels 110..210 x 40..140) in two groups.
TEST_F(UiRender, CanvasGroupsFadeTheirSubtreesAndAHeldButtonSinks) {
    start();
    engine::GameObject& root = canvas();
    RectTransform& outer = element(root, {0.5f, 0.5f}, {600, 600});
    outer.gameObject().addComponent<engine::CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = element(outer.gameObject(), {0.5f, 0.5f}, {600, 600});
    auto& group = inner.gameObject().addComponent<engine::CanvasGroup>();
    image(inner, kRed);
    auto& button = inner.gameObject().addComponent<engine::Button>();
    EXPECT_NEAR(frame().atFromBottom(160, 90).r, 128, 3) << "the outer group halves it";
    // Alphas multiply down the tree: 255 * 0.5 * 0.5 is about 64.
    group.alpha = 0.5f;
    EXPECT_NEAR(frame().atFromBottom(160, 90).r, 64, 3) << "and the inner one again";
    group.alpha = 1.0f;

    // This point is 2 pixels in from the square's top left corner, so it goes dark as soon as the
    // square shrinks or sinks. It is read before, during and after the press.
    EXPECT_GT(frame().atFromBottom(112, 138).r, 100);
    engine::EventSystem& events = engine::ensureEventSystem(world().world());
    // The pointer's position is in canvas units: (960, 540) is the centre, pixel (160, 90). The
    // release below has to use the same pointer number.
    events.pointerDown(1, {960, 540});
    ASSERT_TRUE(button.held());
    const Picture pressed = frame();
    EXPECT_EQ(pressed.atFromBottom(112, 138).r, 0) << "smaller and lower while held";
    // The shade comes on top of the outer group's half; the inner group is back at 1.
    EXPECT_NEAR(pressed.atFromBottom(160, 90).r, 128 * engine::Button::kHeldShade, 4) << "still drawn, shaded";
    events.pointerUp(1, {960, 540});
    EXPECT_FALSE(button.held());
    EXPECT_GT(frame().atFromBottom(112, 138).r, 100);
}

TEST_F(UiRender, CanvasesDrawBySortingOrderThenHierarchyAndHiddenImagesLetTheOthersShow) {
    struct Case {
        int redOrder;
        int blueOrder;
        bool redEnabled;
        glm::vec4 centre;
    };
    // Both images cover the whole screen, so the centre shows whichever is drawn last. The last
    // case turns off the image that would win, and the one beneath has to come through.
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
        // The content hangs from the rectangle that is to clip it: the view itself, unless a child
        // viewport is set.
        RectTransform* holder = &view;
        if (viewport == Viewport::Child) {
            // A narrower viewport inside the view: pixels 120..200.
            holder = &element(view.gameObject(), {0.5f, 0.5f}, {480, 540});
            scroll.viewport = holder;
        }
        RectTransform& content = element(holder->gameObject(), {0.5f, 0.5f}, {1920, 540});
        // Image and text are the same red, so the probes inside read red whether a glyph or the
        // image lies there.
        image(content, kRed);
        auto& text = content.gameObject().addComponent<engine::Text>();
        text.text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
        text.fontSize = 200;
        text.color = kRed;
        scroll.content = &content;
        // The strip is on a canvas of its own, 10 pixels tall about row 18 (0.1 of 180), below the
        // view's lower edge at 45.
        image(element(canvas(), {0.5f, 0.1f}, {1920, 60}), kGreen);
        // Turned off, the scroll view must stop clipping, so red is expected outside it in this
        // case.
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
    // Each picture is 4 x 4 RGBA, 64 bytes that start at zero. Within a pixel, offset 1 is green,
    // 2 blue and 3 alpha.
    std::vector<std::uint8_t> blue(64);
    std::vector<std::uint8_t> green(64);
    for (int i = 0; i < 16; ++i) {
        blue[static_cast<std::size_t>(i * 4 + 2)] = 255;
        green[static_cast<std::size_t>(i * 4 + 1)] = 255;
        blue[static_cast<std::size_t>(i * 4 + 3)] = green[static_cast<std::size_t>(i * 4 + 3)] = 255;
    }
    std::string error;
    ASSERT_TRUE(engine::writePng(contentDir_ / "textures" / "blue.png", blue, {4, 4}, error)) << error;
    // This file lies outside the textures folder. Its bytes are read back and handed over as
    // "promo", which tests the way in that needs no file.
    ASSERT_TRUE(engine::writePng(contentDir_ / "green.png", green, {4, 4}, error)) << error;
    std::ifstream in(contentDir_ / "green.png", std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<std::uint8_t> greenBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    start();
    EXPECT_TRUE(renderer().addSprite("promo", greenBytes));
    const std::string junk = "not a picture";
    EXPECT_FALSE(renderer().addSprite("broken", {reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}));
    engine::GameObject& root = canvas();
    const char* sprites[] = {"blue", "promo", "broken", "nowhere"};
    // The anchors 0.125, 0.375, 0.625 and 0.875 of 320 put the sprites at x 40, 120, 200 and 280,
    // the columns probed below.
    for (int i = 0; i < 4; ++i) image(element(root, {0.125f + 0.25f * i, 0.5f}, {200, 200}), glm::vec4(1), sprites[i]);
    // Two frames are run so that a failure reported again in each would show up as two lines.
    frame();
    const Picture p = frame();

    EXPECT_TRUE(near(p.atFromBottom(40, 90), kBlue, 0));
    EXPECT_TRUE(near(p.atFromBottom(120, 90), kGreen, 0));
    EXPECT_TRUE(near(p.atFromBottom(200, 90), kMagenta, 0));
    EXPECT_TRUE(near(p.atFromBottom(280, 90), kMagenta, 0));
    int brokenLines = 0;
    int missingLines = 0;
    for (const engine::LogLine& line : world().log().captured()) {
        // rfind() from position 0 can match at the start alone, so this counts lines with that
        // prefix; the comparison adds 1 or 0.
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
            // The colours change at row 8, on a border of the 4 x 4 blocks ETC1 packs pixels in,
            // so no block has to hold both.
            p[0] = y < 8 ? 0 : 255;
            p[1] = y < 8 ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    // Created as 1 x 1 and then given its real size by setPixels(), which takes the same RGBA rows
    // for each format used here.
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
        // The probes are 10 pixels in from the top and the bottom, clear of the middle where the
        // colours meet. The tolerance of 12 leaves room for ETC1, which is lossy.
        EXPECT_TRUE(near(p.atFromBottom(160, 125), kGreen, 12)) << static_cast<int>(format);
        EXPECT_TRUE(near(p.atFromBottom(160, 55), kRed, 12)) << static_cast<int>(format);

        // The rectangle's y counts from the bottom: its lower half is red.
        whole.runtimeSprite = engine::Sprite::create(texture, {0, 0, 16, 8}, {0.0f, 0.0f});
        // The same image now stretches 8 rows over its whole height. Had the rectangle been
        // counted from the top, both probes would be green.
        p = frame();
        EXPECT_TRUE(near(p.atFromBottom(160, 125), kRed, 12)) << static_cast<int>(format);
        EXPECT_TRUE(near(p.atFromBottom(160, 55), kRed, 12)) << static_cast<int>(format);
        EXPECT_EQ(world().log().count(engine::LogLevel::Error), 0);
        // Whether ETC1 goes up compressed depends on the GL at hand, so the log line is expected
        // only where the cache says it does.
        if (format == engine::TextureFormat::Etc1Rgb && renderer().textures()->etc1().compressed) {
            EXPECT_TRUE(world().log().contains("ETC1 textures go to GL compressed"));
        }
        // Every ES 3.0 reads ETC1 blocks as ETC2 RGB, as phones take them.
        if (test_support::renderApi() == engine::HeadlessContext::Api::GLES30) {
            EXPECT_EQ(renderer().textures()->etc1().format, static_cast<GLenum>(GL_COMPRESSED_RGB8_ETC2));
        }
    }
}

TEST_F(UiRender, APromotionPictureDrawsAsItIsOverThePlaceholderColour) {
    start();
    // A promoted game's picture, one colour, on an entry whose scene colour is the placeholder's.
    const glm::vec4 cream{255 / 255.0f, 247 / 255.0f, 218 / 255.0f, 1.0f};
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {255, 247, 218, 255});
    const auto texture = engine::Texture2D::fromRgba({16, 16}, std::move(rgba));
    // An image's colour multiplies its sprite: left in place, this one would turn the cream into
    // about (56, 64, 78). So showSprite() has to deal with the colour as well as the sprite.
    Image& entry = image(element(canvas(), {0.5f, 0.5f}, {960, 540}), {0.22f, 0.26f, 0.36f, 1.0f});
    promo::showSprite(&entry.gameObject(), engine::Sprite::create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}));
    const Picture p = frame();
    EXPECT_TRUE(near(p.atFromBottom(160, 90), cream, 3)) << "tinted by the placeholder";
}

TEST_F(UiRender, RuntimeTexturesUploadOnceAndAgainOnlyAfterAChange) {
    start();
    auto texture = greenOverRed(engine::TextureFormat::Etc1Rgb);
    Image& shown = image(element(canvas(), {0.5f, 0.5f}, {960, 540}), glm::vec4(1.0f));
    shown.runtimeSprite = engine::Sprite::create(texture, {0, 0, 16, 16}, {0.5f, 0.5f});
    frame();
    engine::TextureCache& cache = *renderer().textures();
    // runtime() hands back the upload the cache already has, so the same GL id after another frame
    // means no new texture took its place.
    const GLuint first = cache.runtime(texture).id();
    frame();
    EXPECT_EQ(cache.runtime(texture).id(), first);
    // The texture object stays the same and the sprite still refers to it; its content goes from
    // 16 x 16 to 4 x 4 white pixels, and the cache has to notice that by itself.
    texture->copyFrom(*engine::Texture2D::fromRgba({4, 4}, std::vector<std::uint8_t>(64, 255)));
    const Picture p = frame();
    EXPECT_TRUE(near(p.atFromBottom(160, 90), glm::vec4(1.0f), 12)) << "new pixels show";
    // The image's sprite and the local pointer both refer to the texture, so both have to let go.
    // The frame after that gives the cache its chance to drop the upload.
    shown.runtimeSprite.reset();
    texture.reset();
    frame();
    EXPECT_EQ(cache.runtimeCount(), 0u) << "the upload goes with the texture";
}

TEST_F(UiRender, WithoutEtcInTheGlEtc1TexturesAreDecodedToRgb) {
    start();
    // A separate cache with an empty Etc1Support behaves as on a GL that takes no ETC, whatever
    // the GL at hand can do.
    engine::TextureCache plain(contentDir_ / "textures", renderer().context()->life(), world().log(),
                               engine::Etc1Support{});
    const auto texture = greenOverRed(engine::TextureFormat::Etc1Rgb);
    const engine::Texture& uploaded = plain.runtime(texture);
    ASSERT_TRUE(uploaded);
    // The decoded pixels go up with the bottom row first, unlike a texture whose top row is at
    // zero, and the rows read back below depend on that.
    EXPECT_FALSE(uploaded.topRowAtZero());
    const std::vector<std::uint8_t> back = readTextureLevel(uploaded.id(), 0, {16, 16});
    // GL rows go bottom first: row 0 is the red bottom, row 15 the green top.
    EXPECT_GT(back[0], 240);
    EXPECT_LT(back[1], 15);
    // A row is 16 * 4 = 64 bytes, so 15 * 64 is the first pixel of the last row, and one byte
    // further is its green.
    EXPECT_LT(back[15 * 64], 15);
    EXPECT_GT(back[15 * 64 + 1], 240);
    EXPECT_TRUE(world().log().contains("decoded to RGB"));
}

}  // namespace
}  // namespace render_test
