/*
 * Opening and closing a dialog shows how SlideIn animates a panel's position and a shade's alpha.
 * Activating the object puts it at its start values at once, the frames after that carry it to the
 * values the scene gave it, and deactivating it restores those values immediately.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlideIn.h"
#include "support/TestWorld.h"

namespace {

// A dialog shade that fades in and its panel that rises 60 units into place, both in 0.2 s.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": [0, 0, 0, 0.6]},
       {"type": "SlideIn", "offset": [0, 0], "fade": true}],
     "children": [{"name": "Panel", "components": [
       {"type": "RectTransform", "anchoredPosition": [100, 50], "sizeDelta": [600, 400]},
       {"type": "Image", "color": [0.1, 0.1, 0.2, 1]},
       {"type": "SlideIn", "offset": [0, -60], "seconds": 0.2}]}]}]}]})";

// The dialog is inactive after loading, so no animation has begun until a test opens it. The panel
// is read by its anchoredPosition, which can be compared directly with the numbers in the scene.
struct Dialog {
    test_support::TestWorld tw{engine::InlineScenes().scene("Menu", kMenu)};
    engine::GameObject* shade = nullptr;
    engine::GameObject* panel = nullptr;
    Dialog() {
        tw.load("Menu");
        shade = tw->find("Menu")->findChild("Dialog");
        panel = shade->findChild("Panel");
    }
    engine::GameObject& dialog() { return *shade; }
    glm::vec2 panelAt() { return panel->getComponent<engine::RectTransform>()->anchoredPosition; }
    float shadeAlpha() { return shade->getComponent<engine::Image>()->color.a; }
    float panelAlpha() { return panel->getComponent<engine::Image>()->color.a; }
};

// The panel's place is (100, 50) and its offset (0, -60), so it starts at (100, -10). The second
// opening must start there too, which fails if the first one changed the place it returns to.
TEST(SlideIn, APanelComesInFromItsOffsetToItsPlaceInItsTimeEachTimeItOpens) {
    Dialog d;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        d.dialog().setActive(true);
        EXPECT_EQ(d.panelAt(), glm::vec2(100, -10)) << "it starts at its offset";
        EXPECT_FLOAT_EQ(d.shadeAlpha(), 0.0f);
        // These are the start values, so the strict comparisons below demand movement from the
        // very first frame.
        float lastY = -10.0f;
        float lastAlpha = 0.0f;
        // 0.15 s: past half way, not there yet.
        for (int frame = 0; frame < 9; ++frame) {
            d.tw.frame();
            EXPECT_GT(d.panelAt().y, lastY);
            EXPECT_GT(d.shadeAlpha(), lastAlpha);
            lastY = d.panelAt().y;
            lastAlpha = d.shadeAlpha();
        }
        // Halfway between -10 and 50 is 20. Nine frames of 1/60 s are three quarters of the 0.2 s.
        EXPECT_GT(lastY, 20.0f) << "easing out: most of the way early";
        EXPECT_LT(lastY, 50.0f);
        EXPECT_FLOAT_EQ(d.panelAt().x, 100.0f);
        EXPECT_FLOAT_EQ(d.panelAlpha(), 1.0f) << "only a fading SlideIn touches its Image";
        // This brings the total to 0.25 s, past the end, so the final values must be met exactly
        // and not overshot.
        d.tw.advance(0.1);
        EXPECT_EQ(d.panelAt(), glm::vec2(100, 50));
        EXPECT_FLOAT_EQ(d.shadeAlpha(), 0.6f);
        d.tw.advance(0.5);
        EXPECT_EQ(d.panelAt(), glm::vec2(100, 50)) << "it stays at its place";
        d.dialog().setActive(false);
    }
}

TEST(SlideIn, SwitchedOffPartWayItLeavesThePanelAtItsPlaceAndItsColour) {
    Dialog d;
    d.dialog().setActive(true);
    // Three frames are 0.05 s, a quarter of the way through. No frame runs between switching off
    // and the checks, so the place and the alpha have to be restored by the deactivation itself.
    d.tw.frames(3);
    d.dialog().setActive(false);
    EXPECT_EQ(d.panelAt(), glm::vec2(100, 50));
    EXPECT_FLOAT_EQ(d.shadeAlpha(), 0.6f);
    // Opened again, it comes in from the same offset: nothing drifted.
    d.dialog().setActive(true);
    EXPECT_EQ(d.panelAt(), glm::vec2(100, -10));
    d.tw.advance(0.3);
    EXPECT_EQ(d.panelAt(), glm::vec2(100, 50));
    EXPECT_FLOAT_EQ(d.shadeAlpha(), 0.6f);
}

}  // namespace
