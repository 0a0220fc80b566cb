/*
 * Walks NavAgents over small test geometries and checks their paths, stopping, facing and distance
 * from each other. Each test sets the geometry first, then spawns agents and gives them
 * destinations, and usually steps the world until hasPath() turns false, which is how arrival
 * shows. Values that matter during the walk are gathered by a callback while the world runs and
 * are judged afterwards.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "NavFixtures.h"

namespace {

using navigation::NavAgent;
using navigation_test::flatDistance;
using navigation_test::kWallHalf;
using navigation_test::NavWorld;

TEST(NavAgentMove, GoesAroundAWallWithoutEnteringItAndStopsWithinStoppingDistance) {
    NavWorld w;
    ASSERT_TRUE(w.nav.setGeometry(navigation_test::groundWithWall()));
    NavAgent& agent = w.spawn("Giant", {0, 0, -10});
    agent.stoppingDistance = 1.0f;
    const glm::vec3 goal{0, 0, 10};
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 20.5f) << "the path bends, so it is longer than the 20 m straight line";

    float widest = 0.0f;
    // The agent's centre must stay half a radius clear of the wall, so a slight brush with the
    // full radius is tolerated.
    const float margin = agent.radius * 0.5f;
    const bool arrived = w.runUntil([&] { return !agent.hasPath(); }, 30.0, [&] {
        const glm::vec3 p = agent.transform().position();
        widest = std::max(widest, std::abs(p.x));
        // Inside a lambda, a failing ASSERT returns from the lambda alone. The walk goes on, but
        // the test is still marked as failed. The y of kWallHalf is the half depth along z.
        ASSERT_FALSE(std::abs(p.x) < kWallHalf.x + margin && std::abs(p.z) < kWallHalf.y + margin)
            << "inside the wall's footprint at " << p.x << ", " << p.z;
    });
    ASSERT_TRUE(arrived);
    EXPECT_GT(widest, kWallHalf.x) << "it went around the wall's end";
    const glm::vec3 end = agent.transform().position();
    EXPECT_LE(flatDistance(end, goal), agent.stoppingDistance + 0.1f);
    // Together with the line above, this allows an end between 0.7 and 1.1 m from the goal.
    EXPECT_GT(flatDistance(end, goal), agent.stoppingDistance - 0.3f) << "it stops at the distance, not on the goal";
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    // Arrived means it stays.
    w.tw.advance(1.0);
    EXPECT_LT(flatDistance(agent.transform().position(), end), 0.01f);
}

TEST(NavAgentMove, RemainingDistanceShrinksToZeroWhileItWalksTheGroundFacingAhead) {
    NavWorld w;
    ASSERT_TRUE(w.nav.setGeometry(navigation_test::ground()));
    NavAgent& agent = w.spawn("Giant", {-10, 0.7f, -5});  // a little above the floor
    const glm::vec3 goal{8, 0, 7};
    ASSERT_TRUE(agent.setDestination(goal));
    const float start = agent.remainingDistance();
    // Both distances ignore height: 18 by 12 m gives about 21.6 m.
    EXPECT_NEAR(start, flatDistance({-10, 0, -5}, goal), 0.3f);

    float last = start;
    int increases = 0;
    float worstHeight = 0.0f;
    float worstFacing = 1.0f;
    const bool arrived = w.runUntil([&] { return !agent.hasPath(); }, 20.0, [&] {
        // A millimetre of slack keeps rounding from counting as an increase.
        if (agent.remainingDistance() > last + 1e-3f) ++increases;
        last = agent.remainingDistance();
        // The first metre is left out, because the agent starts 0.7 m up and needs time to come
        // down to the floor.
        if (agent.remainingDistance() < start - 1.0f)
            worstHeight = std::max(worstHeight, std::abs(agent.transform().position().y));
        const glm::vec3 v = agent.velocity();
        // Facing is judged close to full speed, where the velocity has a clear direction and can
        // be normalized. The first 5 m are skipped as well, to let the agent finish its turn.
        if (glm::length(v) > agent.speed * 0.9f) {
            const float along = glm::dot(glm::normalize(agent.transform().forward()), glm::normalize(v));
            if (agent.remainingDistance() < start - 5.0f) worstFacing = std::min(worstFacing, along);
        }
    });
    ASSERT_TRUE(arrived);
    EXPECT_EQ(increases, 0);
    EXPECT_LT(agent.remainingDistance(), 0.1f);
    EXPECT_LT(flatDistance(agent.transform().position(), goal), 0.1f);
    EXPECT_LT(worstHeight, navigation::NavMesh::Settings{}.cellHeight + 0.05f) << "feet on the floor";
    // A dot product of 0.98 means at most about 11 degrees between facing and movement.
    EXPECT_GT(worstFacing, 0.98f) << "it faces where it walks";
    EXPECT_EQ(agent.destination().x, goal.x);
    EXPECT_EQ(agent.destination().z, goal.z);
}

TEST(NavAgentStop, HoldsThroughNewDestinationsUntilResumed) {
    NavWorld w;
    ASSERT_TRUE(w.nav.setGeometry(navigation_test::ground()));
    NavAgent& agent = w.spawn("Giant", {-10, 0, 0});
    ASSERT_TRUE(agent.setDestination({10, 0, 0}));
    w.tw.advance(1.0);
    agent.stop();
    const glm::vec3 held = agent.transform().position();
    EXPECT_GT(held.x, -9.0f) << "it was walking";
    EXPECT_TRUE(agent.isStopped());

    const glm::vec3 second{0, 0, 10};
    // A stopped agent still accepts the destination and holds a path to it, so resume() needs no
    // new request.
    EXPECT_TRUE(agent.setDestination(second));
    EXPECT_TRUE(agent.isStopped()) << "a destination does not resume it";
    w.tw.advance(2.0);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent.destination().x, second.x);
    EXPECT_EQ(agent.destination().z, second.z);
    EXPECT_TRUE(agent.hasPath());

    agent.resume();
    EXPECT_FALSE(agent.isStopped());
    ASSERT_TRUE(w.runUntil([&] { return !agent.hasPath(); }, 20.0));
    EXPECT_LT(flatDistance(agent.transform().position(), second), 0.1f) << "it went to the newer destination";
}

TEST(NavAgentCrowd, CrossingAgentsKeepApart) {
    NavWorld w;
    ASSERT_TRUE(w.nav.setGeometry(navigation_test::ground()));
    NavAgent& east = w.spawn("East", {-10, 0, 0});
    // Both agents start 10 m from the origin and their straight lines cross there, so at equal
    // speeds they would meet without avoidance.
    NavAgent& north = w.spawn("North", {0, 0, -10});
    const glm::vec3 eastGoal{10, 0, 0};
    const glm::vec3 northGoal{0, 0, 10};
    ASSERT_TRUE(east.setDestination(eastGoal));
    ASSERT_TRUE(north.setDestination(northGoal));

    const float apart = east.radius + north.radius;
    float closest = 1e9f;
    const bool bothArrived = w.runUntil([&] { return !east.hasPath() && !north.hasPath(); }, 30.0, [&] {
        closest = std::min(closest, flatDistance(east.transform().position(), north.transform().position()));
    });
    ASSERT_TRUE(bothArrived);
    // The centres may come a little closer than the two radii together, down to 85 percent of that
    // sum.
    EXPECT_GT(closest, apart * 0.85f);
    EXPECT_LT(flatDistance(east.transform().position(), eastGoal), 0.1f);
    EXPECT_LT(flatDistance(north.transform().position(), northGoal), 0.1f);
}

}  // namespace
