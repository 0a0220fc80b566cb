/*
 * Loads inline scenes that set Image and Text fields by string and checks the enum and bool values
 * the components end up with. Scenes with an unknown fill method, or an origin that does not fit
 * the method, must be refused: the scene loaded before stays active and the log says which value
 * was wrong.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

TEST(WidgetFields, LookFieldsAreReadByNameAndAWrongNameFailsTheLoad) {
    TestWorld tw{engine::InlineScenes()
                     .scene("Hud", R"({"objects": [{"name": "Gauge", "components": [
                        {"type": "Image", "filled": true, "fillMethod": "radial90", "fillOrigin": "topRight",
                         "fillClockwise": false, "raycastTarget": false},
                        {"type": "Text", "horizontalAlignment": "right", "verticalAlignment": "top", "wrap": false}]}]})")
                     .scene("Bad", R"({"objects": [{"name": "Bar", "components": [
                        {"type": "Image", "fillMethod": "diagonal"}]}]})")
                     .scene("Mismatched", R"({"objects": [{"name": "Bar", "components": [
                        {"type": "Image", "fillMethod": "horizontal", "fillOrigin": "top"}]}]})")};
    tw.load("Hud");
    const engine::GameObject* gauge = tw->find("Gauge");
    ASSERT_NE(gauge, nullptr);
    const auto& image = *gauge->getComponent<engine::Image>();
    EXPECT_EQ(image.fillMethod, engine::FillMethod::Radial90);
    EXPECT_EQ(image.fillOrigin, engine::FillOrigin::TopRight);
    EXPECT_FALSE(image.fillClockwise);
    EXPECT_FALSE(image.raycastTarget);
    const auto& text = *gauge->getComponent<engine::Text>();
    EXPECT_EQ(text.horizontalAlignment, engine::HorizontalAlignment::Right);
    EXPECT_EQ(text.verticalAlignment, engine::VerticalAlignment::Top);
    EXPECT_FALSE(text.wrap);

    // Hud is active at this point, so finding its name afterwards shows that the refused load did
    // not replace the running scene.
    tw.load("Bad");
    EXPECT_EQ(tw->activeSceneName(), "Hud");
    EXPECT_TRUE(tw.log().contains("fillMethod"));
    EXPECT_TRUE(tw.log().contains("expected one of \"horizontal\", \"vertical\", \"radial90\", \"radial180\", "
                                  "\"radial360\""));
    // Here the method itself is an accepted name; it is the pairing with the origin that gets
    // refused.
    tw.load("Mismatched");
    EXPECT_EQ(tw->activeSceneName(), "Hud");
    EXPECT_TRUE(tw.log().contains("fillOrigin \"top\" does not go with fillMethod \"horizontal\""));
}

}  // namespace
