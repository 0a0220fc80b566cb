/*
 * Tests how the navigation system behaves without a mesh and how long it keeps the meshes it has.
 * With no geometry, agents still accept destinations and walk straight to them, and the log gets a
 * single warning. With a geometry source set, the system asks it once for each scene and answers
 * later visits from its cache, which setGeometry overwrites.
 */
#include <gtest/gtest.h>

#include "NavFixtures.h"

namespace {

using navigation::NavAgent;
using navigation_test::flatDistance;
using navigation_test::NavWorld;

TEST(NavigationFallback, WithoutGeometryAgentsGoStraightAfterOneWarning) {
    NavWorld w;
    NavAgent& first = w.spawn("Enemy/First", {0, 2, 0});
    NavAgent& second = w.spawn("Second", {5, 0, 5});
    const glm::vec3 firstGoal{12, 0, 9};
    const glm::vec3 secondGoal{-5, 0, -5};
    EXPECT_TRUE(first.setDestination(firstGoal));
    EXPECT_TRUE(second.setDestination(secondGoal));
    EXPECT_EQ(w.nav.navMesh(), nullptr);

    float offLine = 0.0f;
    const bool arrived = w.runUntil([&] { return !first.hasPath() && !second.hasPath(); }, 20.0, [&] {
        // Distance from the straight line (0, 0) -> (12, 9), seen from above.
        const glm::vec3 p = first.transform().position();
        // The cross product of the position with the direction (12, 9), divided by its length 15,
        // is the distance from the line. At x = 4, z = 3 it is 36 - 36 = 0, while x = 0, z = 1
        // gives 0.8. The largest value of the walk is kept.
        offLine = std::max(offLine, std::abs(p.x * 9.0f - p.z * 12.0f) / 15.0f);
    });
    ASSERT_TRUE(arrived);
    EXPECT_LT(offLine, 1e-3f);
    EXPECT_LT(flatDistance(first.transform().position(), firstGoal), 0.1f);
    EXPECT_LT(flatDistance(second.transform().position(), secondGoal), 0.1f);
    EXPECT_FLOAT_EQ(first.transform().position().y, 2.0f) << "without a mesh the height stays";

    // Yet another destination without a mesh must not add to the one warning.
    EXPECT_TRUE(first.setDestination({0, 0, 0}));
    w.tw.advance(1.0);
    EXPECT_EQ(w.tw.log().count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(w.tw.log().contains("Navigation: [scene '']"));
}

TEST(NavigationCache, EachSceneIsBuiltOncePerRun) {
    test_support::TestWorld tw{engine::InlineScenes()
                                   .scene("Arena", R"({"objects": []})")
                                   .scene("Docks", R"({"objects": []})")};
    navigation::NavigationSystem& nav = navigation::ensureNavigation(tw.world());
    std::vector<std::string> collected;
    nav.setGeometrySource([&](engine::World& world) {
        collected.push_back(world.activeSceneName());
        return navigation_test::ground();
    });

    // Two visits to each scene with two requests per visit make eight requests, answered by two
    // builds.
    for (const char* scene : {"Arena", "Docks", "Arena", "Docks"}) {
        tw.load(scene);
        ASSERT_NE(nav.navMesh(), nullptr) << scene;
        ASSERT_NE(nav.navMesh(), nullptr) << scene;
    }
    EXPECT_EQ(collected, (std::vector<std::string>{"Arena", "Docks"}));
    EXPECT_EQ(nav.buildCount(), 2);

    // Code-given geometry replaces the scene's mesh at once.
    EXPECT_FALSE(nav.setGeometry(navigation::NavGeometry{}));
    EXPECT_EQ(nav.navMesh(), nullptr);
    EXPECT_TRUE(tw.log().contains("Navigation: [scene 'Docks'] no geometry"));
    // Leaving Docks and coming back shows that the empty replacement outlives a scene change,
    // while Arena keeps its mesh.
    tw.load("Arena");
    EXPECT_NE(nav.navMesh(), nullptr);
    tw.load("Docks");
    EXPECT_EQ(nav.navMesh(), nullptr) << "the replacement is what the cache keeps";
    EXPECT_EQ(collected.size(), 2u);
}

}  // namespace
