/*
 * Checks how a canvas turns a screen size in pixels into its own size in units, and that elements
 * laid out on it follow. The scene is loaded once per test, and setScreenSize then changes the
 * screen under the live canvas. Sizes are screen / factor, so rectangles read afterwards must
 * already match the new screen without a reload.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/ui/RectTransform.h"

using test_support::TestWorld;

namespace {

// A centred 1500 × 560 panel and a 200 × 100 button pinned 20 units inside
// the top-right corner.
const char* kScreen = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [1500, 560]}]},
    {"name": "Close", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
       "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]}]}]},
  {"name": "Wide", "components": [{"type": "Canvas", "referenceResolution": [800, 600], "matchWidthOrHeight": 1}]}
]})";

// The factor lies between the width's and the height's ratio, halfway on a
// log scale: sqrt(rx * ry).
TEST(CanvasScaler, TheCanvasKeepsOneScaleBetweenTheWidthAndHeightRatios) {
    TestWorld tw{engine::InlineScenes().scene("Menu", kScreen)};
    tw.load("Menu");
    const auto& canvas = *tw->find("Menu")->getComponent<engine::Canvas>();
    const auto rectOf = [&](const char* path) { return tw->find(path)->getComponent<engine::RectTransform>()->rect(); };
    struct Case {
        glm::vec2 screen;
        float factor;
        glm::vec2 size;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.0f, {1920, 1080}},
        {{1280, 720}, 2.0f / 3.0f, {1920, 1080}},      // same aspect: the reference exactly
        {{800, 600}, 0.481125f, {1662.77f, 1247.08f}},  // sqrt(800/1920 * 600/1080)
        {{2400, 1080}, 1.118034f, {2146.63f, 965.98f}}, // sqrt(1.25 * 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        // The same canvas is reused for each case, so its size has to follow the screen and not
        // stay as it was at load.
        tw.world().setScreenSize(c.screen);
        EXPECT_NEAR(engine::Canvas::scaleFactor(c.screen), c.factor, 1e-4f);
        EXPECT_NEAR(canvas.size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas.size().y, c.size.y, 0.05f);
        // Elements keep their size in canvas units, so their shape on screen.
        const engine::Rect panel = rectOf("Menu/Panel");
        EXPECT_NEAR(panel.size().x, 1500.0f, 1e-3f);
        // The panel sets no anchors, so it relies on the default ones keeping it in the middle of
        // the canvas.
        EXPECT_NEAR(panel.center().x, canvas.size().x / 2, 1e-3f);
        EXPECT_NEAR(panel.center().y, canvas.size().y / 2, 1e-3f);
        const engine::Rect close = rectOf("Menu/Close");
        // Anchors and pivot are all at (1, 1), so the offset of -20 is measured from the corner.
        // At 800 × 600 the right edge lies at 1662.77 - 20 = 1642.77 units.
        EXPECT_NEAR(close.max.x, canvas.size().x - 20.0f, 1e-3f) << "pinned to the corner, not cut off";
        EXPECT_NEAR(close.max.y, canvas.size().y - 20.0f, 1e-3f);
    }
}

TEST(CanvasScaler, ACanvasOwnReferenceAndMatchApplyAndAnUnknownScreenMeansTheReference) {
    TestWorld tw{engine::InlineScenes().scene("Menu", kScreen)};
    tw.load("Menu");
    const auto& wide = *tw->find("Wide")->getComponent<engine::Canvas>();
    // This must be read before setScreenSize; until then the canvas falls back to its own
    // reference, 800 × 600.
    EXPECT_EQ(wide.size(), glm::vec2(800, 600)) << "no screen yet";
    tw.world().setScreenSize({2400, 1080});
    // Matched to the height: 1080 / 600 = 1.8 pixels per unit.
    EXPECT_NEAR(wide.size().x, 2400.0f / 1.8f, 1e-2f);
    EXPECT_NEAR(wide.size().y, 600.0f, 1e-3f);
    // On a 1 × 1 screen the ratios are 1/800 and 1/600. Clamping the match to 1 takes the height's
    // ratio alone; using 7 as it stands on the log scale would give (4/3)^6 / 600, over five times
    // as much.
    EXPECT_NEAR(engine::Canvas::scaleFactor({1, 1}, {800, 600}, 7.0f), 1.0f / 600.0f, 1e-6f) << "match clamps to 1";
}

}  // namespace
