/*
 * Checks where a MinimapView places its blips and how MinimapDots shows them on the panel. The
 * fixture loads one small scene with a hero, a view and a marked enemy. Its tests move, disable or
 * destroy those objects and then ask the view for its blips again. The last test loads its own
 * scene and compares the dot objects under the panel with the blips of the same view.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MinimapDots.h"
#include "kits/minimap/MinimapKitTypes.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/minimap/MinimapView.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// A hero at the origin, a view of range 50 on a panel 200 across (so one
// world unit is two map units), and a marked target.
const char* kMap = R"({"objects": [
    {"name": "Hero", "tag": "Player"},
    {"name": "Map", "components": [{"type": "MinimapView", "range": 50, "size": 200}]},
    {"name": "Enemy", "position": [0, 0, 10]},
    {"name": "EnemyMarker", "components": [{"type": "MinimapMarker", "target": "Enemy",
        "icon": "skull", "color": [1, 0, 0, 1], "rotateWithTarget": true}]},
    {"name": "Unset", "components": [{"type": "MinimapMarker", "icon": "none"}]}
]})";

// GoogleTest builds a new fixture for each test, so a test may destroy objects without affecting
// the next. The kit's types are registered before the load because the scene refers to them by
// name.
struct Minimap : ::testing::Test {
    TestWorld tw{engine::InlineScenes().scene("Main", kMap)};
    Minimap() {
        kits::registerMinimapKitTypes(tw->types());
        tw.load("Main");
    }
    // These helpers dereference the lookup unchecked, so the named object must exist and carry the
    // component. Don't use them on an object after the frame that removes it.
    kits::MinimapView& view() { return *tw->find("Map")->getComponent<kits::MinimapView>(); }
    kits::MinimapMarker& marker(const char* name) { return *tw->find(name)->getComponent<kits::MinimapMarker>(); }
    engine::GameObject& object(const char* name) { return *tw->find(name); }
};

// Half the panel size divided by the range, 100 / 50 = 2 map units per world unit. It repeats the
// size and range in kMap, so change them together.
constexpr float kScale = 200.0f / 2.0f / 50.0f;

TEST_F(Minimap, BlipsSitRelativeToTheHeroTurnedSoItsForwardIsUp) {
    struct Case {
        const char* what;
        float heroYaw;
        glm::vec3 heroAt;
        glm::vec3 enemyAt;
        glm::vec2 expected;  // in world units before scaling
    };
    // Map x is the offset to the hero's right and y the offset ahead, with height ignored. For the
    // moved hero, (2, 9) minus (5, 5) gives (-3, 4), which lands at (-6, 8) on the map. At yaw 90
    // the hero looks along +X, so a target 10 along +Z lies to its left, at (-20, 0).
    const Case cases[] = {
        {"facing +Z, ahead", 0.0f, {0, 0, 0}, {0, 0, 10}, {0, 10}},
        {"facing +Z, right and ahead", 0.0f, {0, 0, 0}, {6, 0, 8}, {6, 8}},
        {"facing +Z, hero moved", 0.0f, {5, 3, 5}, {2, 0, 9}, {-3, 4}},
        {"facing +X, +X is ahead", 90.0f, {0, 0, 0}, {10, 0, 0}, {0, 10}},
        {"facing +X, +Z is on the left", 90.0f, {0, 0, 0}, {0, 0, 10}, {-10, 0}},
        {"facing +X, -Z is on the right", 90.0f, {0, 0, 0}, {0, 0, -7}, {7, 0}},
        {"facing -Z, +Z is behind", 180.0f, {0, 0, 0}, {0, 0, 10}, {0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object("Hero").transform().setPosition(c.heroAt);
        object("Hero").transform().setEulerAngles({0, c.heroYaw, 0});
        object("Enemy").transform().setPosition(c.enemyAt);
        const auto blips = view().blips();
        ASSERT_EQ(blips.size(), 1u) << "the marker without a target is left out";
        EXPECT_NEAR(blips[0].position.x, c.expected.x * kScale, 1e-3f);
        EXPECT_NEAR(blips[0].position.y, c.expected.y * kScale, 1e-3f);
        EXPECT_FALSE(blips[0].clamped);
        EXPECT_EQ(blips[0].icon, "skull");
        EXPECT_EQ(blips[0].color, glm::vec4(1, 0, 0, 1));
    }
}

TEST_F(Minimap, FarTargetsAreClampedToTheEdgeKeepingTheirDirection) {
    const float edge = view().size / 2.0f;
    struct Case {
        glm::vec3 enemyAt;
        bool clamped;
    };
    const float range = view().range;
    // With range 50, the first target sits at 49.5 and lands 99 units out, just inside the edge at
    // 100. The second would land at 300 and is pulled back to 100. The third is 141 away on the
    // diagonal and ends near (70.7, 70.7), because the edge is a circle and not the square of the
    // panel.
    const Case cases[] = {
        {{0, 0, range * 0.99f}, false},
        {{0, 0, range * 3.0f}, true},
        {{range * 2.0f, 0, range * 2.0f}, true},
    };
    for (const Case& c : cases) {
        object("Enemy").transform().setPosition(c.enemyAt);
        const auto blips = view().blips();
        ASSERT_EQ(blips.size(), 1u);
        const glm::vec2 p = blips[0].position;
        EXPECT_EQ(blips[0].clamped, c.clamped) << c.enemyAt.z;
        if (c.clamped) EXPECT_NEAR(glm::length(p), edge, 1e-3f);
        else EXPECT_LE(glm::length(p), edge);
        // Same direction as the target seen from the hero.
        EXPECT_NEAR(p.x * c.enemyAt.z - p.y * c.enemyAt.x, 0.0f, 1e-2f);
        // The cross product above is also zero for a blip on the opposite side. All the targets
        // here lie ahead, so a positive y rules that out.
        EXPECT_GT(p.y, 0.0f);
    }
}

TEST_F(Minimap, IconTurnsWithItsTargetRelativeToTheHero) {
    object("Hero").transform().setEulerAngles({0, 90, 0});
    object("Enemy").transform().setEulerAngles({0, 135, 0});
    // The target's yaw minus the hero's, 135 - 90 = 45.
    EXPECT_NEAR(view().blips().at(0).rotation, 45.0f, 1e-3f);
    marker("EnemyMarker").rotateWithTarget = false;
    EXPECT_EQ(view().blips().at(0).rotation, 0.0f);
}

TEST_F(Minimap, MarkerReadsMissingOnceItsTargetIsDestroyed) {
    EXPECT_TRUE(marker("EnemyMarker").hasTarget());
    EXPECT_FALSE(marker("Unset").hasTarget()) << "never set";
    // The marker outlives its target here. It has to report the loss itself, and the view has to
    // skip it.
    tw->destroy(object("Enemy"));
    tw.frame();
    EXPECT_FALSE(marker("EnemyMarker").hasTarget());
    EXPECT_TRUE(view().blips().empty());
}

TEST_F(Minimap, OnlyEnabledMarkersOnActiveTargetsShow) {
    // No frame runs between switching a marker or target and asking for blips, so both changes
    // must take effect at once.
    marker("EnemyMarker").setEnabled(false);
    EXPECT_TRUE(view().blips().empty()) << "a disabled marker unregisters";
    marker("EnemyMarker").setEnabled(true);
    EXPECT_EQ(view().blips().size(), 1u);
    engine::GameObject& enemy = object("Enemy");
    enemy.setActive(false);
    EXPECT_TRUE(view().blips().empty()) << "a hidden target";
    enemy.setActive(true);
    EXPECT_EQ(view().blips().size(), 1u);
    tw->destroy(object("EnemyMarker"));
    tw.frame();
    EXPECT_TRUE(view().blips().empty()) << "a destroyed marker unregisters";
}

TEST_F(Minimap, TheHeroIsTheFieldOrFoundByTag) {
    // Has no tag and stands exactly where the enemy is, so the blip falls on the centre if the
    // view measures from it.
    auto& other = tw->createObject("Decoy");
    other.transform().setPosition({0, 0, 10});
    view().player = &other;
    EXPECT_EQ(view().blips().at(0).position, glm::vec2(0.0f)) << "the field wins over the tag";

    // With the field empty, the view falls back to the tag, and destroying Hero leaves nothing to
    // find.
    view().player.reset();
    tw->destroy(object("Hero"));
    tw.frame();
    EXPECT_TRUE(view().blips().empty()) << "no hero, no map";
    auto& late = tw->createObject("LateHero");
    late.setTag("Player");
    late.transform().setPosition({0, 0, 5});
    ASSERT_EQ(view().blips().size(), 1u) << "a hero that appears later is found";
    // The enemy at 10 is 5 ahead of the new hero at 5, which gives 10 on the map.
    EXPECT_NEAR(view().blips()[0].position.y, 5.0f * kScale, 1e-3f);
}

}  // namespace

namespace {

TEST(MinimapDots, EachBlipIsADotOnThePanelAndSpareDotsHide) {
    TestWorld tw{engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "Hero", "tag": "Player"},
        {"name": "Map", "components": [{"type": "MinimapView", "range": 50, "size": 200}, {"type": "MinimapDots", "dotSize": 12}]},
        {"name": "Near", "position": [0, 0, 10]},
        {"name": "Far", "position": [20, 0, 0]},
        {"name": "NearMarker", "components": [{"type": "MinimapMarker", "target": "Near", "color": [1, 0, 0, 1]}]},
        {"name": "FarMarker", "components": [{"type": "MinimapMarker", "target": "Far", "color": [0, 0, 1, 1]}]}
    ]})")};
    kits::registerMinimapKitTypes(tw->types());
    tw.load("Main");
    engine::GameObject& map = *tw->find("Map");
    ASSERT_EQ(map.childCount(), 2u);
    std::vector<kits::MinimapBlip> expected = map.getComponent<kits::MinimapView>()->blips();
    ASSERT_EQ(expected.size(), 2u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Child i must show blip i, so the dots keep the order in which the view returns its
        // blips.
        engine::GameObject& dot = map.child(i);
        EXPECT_TRUE(dot.activeInHierarchy());
        EXPECT_EQ(dot.getComponent<engine::RectTransform>()->anchoredPosition, expected[i].position);
        EXPECT_EQ(dot.getComponent<engine::RectTransform>()->sizeDelta, glm::vec2(12.0f));
        EXPECT_EQ(dot.getComponent<engine::Image>()->color, expected[i].color);
    }

    tw->destroy(*tw->find("Far"));
    // The remaining blip moves to the first dot whichever of the two targets is gone, so the
    // second dot becomes the spare one.
    tw.frames(2);
    EXPECT_EQ(map.childCount(), 2u) << "dots are reused, not made anew";
    EXPECT_TRUE(map.child(0).activeInHierarchy());
    EXPECT_FALSE(map.child(1).activeInHierarchy()) << "the spare dot hides";
}

}  // namespace
