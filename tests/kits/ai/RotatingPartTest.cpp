/*
 * Loads a small scene of rotating parts from inline JSON and checks how they turn over simulated
 * time. The fixture builds a fresh world for each test, registers the kit's types and only then
 * loads the scene, since the load creates components by type name. The tests advance that world
 * and compare orientations before and after, or against directions worked out by hand.
 */
#include <gtest/gtest.h>

#include "kits/ai/AiKitTypes.h"
#include "kits/ai/RotatingPart.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

const char* kParts = R"({"objects": [
    {"name": "Fan", "rotation": [0, 90, 0], "components": [{"type": "RotatingPart", "speed": 90, "axis": [1, 0, 0]}],
     "children": [
        {"name": "Blade", "active": false, "components": [{"type": "RotatingPart", "speed": 45}]}]},
    {"name": "Drill", "components": [{"type": "RotatingPart", "speed": -90, "axis": [0, 2, 0]}]},
    {"name": "Broken", "components": [{"type": "RotatingPart", "axis": [0, 0, 0]}]}
]})";

struct RotatingParts : ::testing::Test {
    TestWorld tw{engine::InlineScenes().scene("Main", kParts)};
    RotatingParts() {
        kits::registerAiKitTypes(tw->types());
        tw.load("Main");
    }
    engine::GameObject& object(const char* path) { return *tw->find(path); }
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(RotatingParts, TurnAtTheirSpeedAboutTheirOwnAxis) {
    // The load frame already turned them: one second of game time in all.
    tw.advance(1.0 - TestWorld::kFrame);
    // Fan faces +X; its own X axis is then world -Z, and a quarter turn about
    // it tips its forward straight down.
    expectNear(object("Fan").transform().forward(), {0, -1, 0});
    // A negative speed turns counter-clockwise seen from above; the axis
    // length does not matter.
    expectNear(object("Drill").transform().forward(), {-1, 0, 0});
    // A whole second this time, as the load frame is already counted: Drill goes from 90 to 180
    // degrees and ends facing the opposite way from its start.
    tw.advance(1.0);
    expectNear(object("Drill").transform().forward(), {0, 0, -1});
}

TEST_F(RotatingParts, SwitchedOffPartsStandStill) {
    engine::GameObject& fan = object("Fan");
    engine::GameObject& blade = *fan.findChild("Blade");
    kits::setRotatingPartsEnabled(fan, false);
    EXPECT_FALSE(blade.getComponent<kits::RotatingPart>()->enabled()) << "inactive children too";
    // Active again, so that only the disabled component, not an inactive object, can keep Blade
    // still.
    blade.setActive(true);
    const glm::quat fanBefore = fan.transform().localRotation();
    const glm::quat bladeBefore = blade.transform().localRotation();
    tw.advance(1.0);
    EXPECT_EQ(fan.transform().localRotation(), fanBefore);
    EXPECT_EQ(blade.transform().localRotation(), bladeBefore);

    kits::setRotatingPartsEnabled(fan, true);
    tw.advance(1.0);
    EXPECT_NE(blade.transform().localRotation(), bladeBefore) << "switched back on";
}

TEST_F(RotatingParts, AZeroAxisIsReportedOnceAndDoesNothing) {
    const glm::quat before = object("Broken").transform().localRotation();
    // Half a second is many frames, so a report on each one would break the count below. A NaN
    // rotation would fail the comparison too, since NaN never equals itself.
    tw.advance(0.5);
    EXPECT_EQ(object("Broken").transform().localRotation(), before);
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(tw.log().contains("RotatingPart: [Broken] zero axis"));
}

}  // namespace
