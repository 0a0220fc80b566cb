/*
 * Checks how a patrol steers a navigation agent along waypoints: in sequence, by random draw, held
 * still, and sharing the agent with an enemy's AI. Each test splices patrol fields into a JSON
 * scene, loads it into a fresh world, and compares the agent's destination, position and stopped
 * flag with what the route calls for. A scene has to be loaded before its components are looked
 * up, because the lookups throw on a missing object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionWorld.h"
#include "engine/core/Random.h"
#include "kits/ai/RotatingPart.h"
#include "kits/navigation/NavAgent.h"
#include "kits/ai/AICharacter.h"
#include "mission/EnemyCharacter.h"
#include "mission/Patrolligpoints.h"

using mission::Patrolligpoints;
using mission_test::MissionWorld;
using navigation::NavAgent;

namespace {

// Leaves out y, so the height at which an agent rides does not count. From (10, 0, 0) to (0, 5,
// 10) it gives the square root of 200, about 14.1.
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Entry i is the position of the object W0, W1 or W2 in patrolScene, so the two must be changed
// together.
const glm::vec3 kWaypoints[] = {{10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}};

// A floor, three waypoints W0..W2 and a drone with spinning parts (one on an
// inactive child) whose patrol takes `patrol` (fields of Patrolligpoints).
std::string patrolScene(const std::string& patrol) {
    // The patrol text goes in as bare fields after a comma, so it must hold at least one field and
    // not end in a comma. The floor's centre at -0.5 and height of 1 put its top at y = 0, level
    // with the waypoints.
    return R"([
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
        {"name": "W0", "position": [10, 0, 0]},
        {"name": "W1", "position": [10, 0, 10]},
        {"name": "W2", "position": [0, 0, 10]},
        {"name": "Drone", "components": [
            {"type": "NavAgent", "radius": 0.5, "height": 2, "speed": 2},
            {"type": "Patrolligpoints", )" +
           patrol + R"(},
            {"type": "RotatingPart"}],
         "children": [
            {"name": "Rotor", "components": [{"type": "RotatingPart"}]},
            {"name": "Spare", "active": false, "components": [{"type": "RotatingPart"}]}]}])";
}

// Looks components up anew on each call and holds the world by reference, so the world must
// outlive it.
struct Drone {
    MissionWorld& w;
    Patrolligpoints& patrol() { return w.get<Patrolligpoints>("Drone"); }
    NavAgent& agent() { return w.get<NavAgent>("Drone"); }
    glm::vec3 position() { return w.at("Drone").transform().position(); }
    std::vector<kits::RotatingPart*> parts() {
        return w.at("Drone").getComponentsInChildren<kits::RotatingPart>(true);
    }
    // Counts enabled components whatever the state of their objects: the part on the inactive
    // Spare counts too, which makes 3 before a route has ended and 0 after.
    int spinning() {
        int n = 0;
        for (kits::RotatingPart* part : parts()) n += part->enabled() ? 1 : 0;
        return n;
    }
};

TEST(SequencedRoute, VisitsEachWaypointInOrderAndHaltsForGoodAtTheLast) {
    MissionWorld w(patrolScene(
        R"("waypoints": ["W0", "W1", "W2"], "number": 0, "speed": 6, "sequenced": true, "StoppingDistance": 1)"));
    ASSERT_TRUE(w.load());
    Drone d{w};
    EXPECT_FLOAT_EQ(d.agent().speed, 6.0f) << "the patrol's speed, not the agent's own";
    EXPECT_LT(flatDistance(d.agent().destination(), kWaypoints[0]), 0.5f);

    std::vector<int> reached;  // the waypoint left behind at each change of number
    int last = d.patrol().number;
    // The condition is tested before each frame, so the frame in which the agent halts is still
    // examined and its change of number from 2 to 0 puts the 2 into reached. The limit of 1200
    // frames ends the loop if the agent never stops.
    for (int frame = 0; frame < 60 * 20 && !d.agent().isStopped(); ++frame) {
        w.tw.frame();
        const int now = d.patrol().number;
        if (now == last) continue;
        reached.push_back(last);
        EXPECT_LT(flatDistance(d.position(), kWaypoints[last]), 1.0f) << "switched only on arrival at W" << last;
        last = now;
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(d.agent().isStopped());
    EXPECT_EQ(d.patrol().number, 0);
    EXPECT_LT(flatDistance(d.agent().destination(), kWaypoints[0]), 0.5f) << "destination set back to the first";
    EXPECT_EQ(d.parts().size(), 3u);
    EXPECT_EQ(d.spinning(), 0) << "on the object and all its children";

    // The destination is W0 again, about 14 from W2, so a drone that was not stopped would set off
    // and cover up to 18 in 3 seconds at speed 6.
    const glm::vec3 haltedAt = d.position();
    EXPECT_LT(flatDistance(haltedAt, kWaypoints[2]), 1.0f);
    w.tw.advance(3.0);
    EXPECT_LT(flatDistance(d.position(), haltedAt), 0.05f) << "the route runs once";
    EXPECT_TRUE(d.agent().isStopped());
}

// A sequenced route keeps the number given in the scene, where a free one replaces it by a draw.
TEST(SequencedRoute, StartsAtItsSceneNumber) {
    MissionWorld w(patrolScene(R"("waypoints": ["W0", "W1", "W2"], "number": 2, "sequenced": true, "StoppingDistance": 1)"));
    ASSERT_TRUE(w.load());
    Drone d{w};
    EXPECT_EQ(d.patrol().number, 2);
    EXPECT_LT(flatDistance(d.agent().destination(), kWaypoints[2]), 0.5f);
    EXPECT_FLOAT_EQ(d.agent().speed, 1.0f) << "the patrol's default speed";
}

TEST(SequencedRoute, WithoutWaypointsLeavesTheAgentAlone) {
    MissionWorld w(patrolScene(R"("waypoints": [], "sequenced": true)"));
    ASSERT_TRUE(w.load());
    Drone d{w};
    w.tw.advance(1.0);
    EXPECT_FALSE(d.agent().hasPath());
    EXPECT_LT(flatDistance(d.position(), glm::vec3(0.0f)), 0.01f);
    EXPECT_EQ(d.spinning(), 3);
}

TEST(FreeRoute, DrivesToWaypointsDrawnFromTheEngineRandomSource) {
    MissionWorld w(patrolScene(R"("waypoints": ["W0", "W1", "W2"], "number": 7, "speed": 6, "StoppingDistance": 1)"));
    ASSERT_TRUE(w.load());
    Drone d{w};
    // The same stream as the test world's (seed 1): the scene's 7 is replaced,
    // and each arrival draws again; a repeated draw keeps it there to draw anew.
    engine::Random replica(1);
    // The loop below sees only changes of number, so repeats are dropped here as well: draws of 1,
    // 1, 2 are expected as 1, 2. The replica stays in step only while nothing else in the scene
    // draws from the world's random source.
    std::vector<int> expected{replica.range(0, 3)};
    while (expected.size() < 40) {
        const int next = replica.range(0, 3);
        if (next != expected.back()) expected.push_back(next);
    }

    std::vector<int> visited{d.patrol().number};
    for (int frame = 0; frame < 60 * 30; ++frame) {
        w.tw.frame();
        const int now = d.patrol().number;
        if (now == visited.back()) continue;
        EXPECT_LT(flatDistance(d.position(), kWaypoints[visited.back()]), 1.0f) << "left W" << visited.back()
                                                                               << " only on arrival";
        EXPECT_LT(flatDistance(d.agent().destination(), kWaypoints[now]), 0.5f);
        visited.push_back(now);
    }
    // Only as many draws are compared as were visited, so without a minimum a drone that never
    // moved would pass. For the same reason the 40 expected entries must not be fewer than the
    // visits.
    ASSERT_GE(visited.size(), 5u);
    EXPECT_EQ(visited, std::vector<int>(expected.begin(), expected.begin() + static_cast<long>(visited.size())));
    EXPECT_FALSE(d.agent().isStopped()) << "a free route never halts";
}

// With a single waypoint a draw can only give 0, so the scene's 3 is replaced and an arrival
// leaves number as it was.
TEST(FreeRoute, OfOneWaypointArrivesAndKeepsItsDestination) {
    MissionWorld w(patrolScene(R"("waypoints": ["W0"], "number": 3, "speed": 6, "StoppingDistance": 1)"));
    ASSERT_TRUE(w.load());
    Drone d{w};
    EXPECT_EQ(d.patrol().number, 0);
    w.tw.advance(6.0);
    EXPECT_LT(flatDistance(d.position(), kWaypoints[0]), 1.0f);
    EXPECT_EQ(d.patrol().number, 0);
    EXPECT_LT(flatDistance(d.agent().destination(), kWaypoints[0]), 0.5f);
    EXPECT_FALSE(d.agent().isStopped()) << "a free route never halts";
    EXPECT_EQ(d.spinning(), 3);
}

// Calls the test world's own load, because MissionWorld::load would report the refused scene as a
// test failure.
TEST(FreeRoute, WithoutWaypointsIsAContentErrorNamingTheObject) {
    MissionWorld w(patrolScene(R"("waypoints": [], "sequenced": false)"));
    w.tw.load("Main");
    EXPECT_NE(w.tw->activeSceneName(), "Main");
    EXPECT_EQ(w.tw.log().count(engine::LogLevel::Error), 1);
    bool named = false;
    for (const auto& line : w.tw.log().captured())
        named = named || (line.text.find("Drone") != std::string::npos &&
                          line.text.find("Patrolligpoints") != std::string::npos);
    EXPECT_TRUE(named);
}

// The values lie just outside either end of the range: 3 is one past the last index and -1 one
// below the first. Each gets its own world, so the error count starts afresh.
TEST(SequencedRoute, ANumberThatNamesNoWaypointIsAContentErrorNamingTheField) {
    for (const char* number : {"3", "-1"}) {
        SCOPED_TRACE(number);
        MissionWorld w(patrolScene(std::string(R"("waypoints": ["W0", "W1", "W2"], "sequenced": true, "number": )") + number));
        w.tw.load("Main");
        EXPECT_NE(w.tw->activeSceneName(), "Main");
        ASSERT_EQ(w.tw.log().count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(w.tw.log().contains("object 'Drone', component 'Patrolligpoints': field 'number' (" +
                                        std::string(number) + ") must name a waypoint, 0 to 2"));
    }
}

TEST(Stop, HoldsTheAgentWhereItIs) {
    for (const bool sequenced : {true, false}) {
        SCOPED_TRACE(sequenced ? "sequenced" : "free");
        MissionWorld w(patrolScene(std::string(R"("waypoints": ["W0", "W1"], "speed": 6, "Stop": true, "StoppingDistance": 1, "sequenced": )") +
                                   (sequenced ? "true" : "false")));
        ASSERT_TRUE(w.load());
        Drone d{w};
        w.tw.frame();
        EXPECT_TRUE(d.agent().isStopped());
        const glm::vec3 heldAt = d.position();
        // A free route may have drawn 0 or 1, so the number is compared with its earlier value and
        // not with a constant.
        const int number = d.patrol().number;
        w.tw.advance(4.0);
        EXPECT_LT(flatDistance(d.position(), heldAt), 0.05f);
        EXPECT_EQ(d.patrol().number, number);
        EXPECT_EQ(d.spinning(), 3) << "held, not halted";
    }
}


// An enemy whose patrol and AI share its agent, and a hero standing still.
std::string guardScene(const std::string& patrol, glm::vec3 hero) {
    return R"([
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [120, 1, 120]}]},
        {"name": "Near", "position": [0, 0, 6]},
        {"name": "Back", "position": [0, 0, -30]},
        {"name": "Hero", "tag": "Player", "position": [)" +
           std::to_string(hero.x) + ", " + std::to_string(hero.y) + ", " + std::to_string(hero.z) + R"(]},
        {"name": "Guard", "components": [
            {"type": "NavAgent", "radius": 0.5, "height": 2, "speed": 2},
            {"type": "Patrolligpoints", )" +
           patrol + R"(},
            {"type": "EnemyCharacter", "sightRange": 20, "sightAngle": 90, "loseTargetDistance": 30,
             "attackRange": 3, "chaseSpeed": 5, "patrolSpeed": 2}]}])";
}

TEST(PatrolAndAI, TheChaseKeepsTheAgentAndThePatrolTakesItBackAfterwards) {
    // The route leads through "Near" on the way to the hero, then away to "Back".
    MissionWorld w(guardScene(R"("waypoints": ["Near", "Back"], "number": 0, "speed": 2, "sequenced": true,
                                 "StoppingDistance": 2)",
                              {0.0f, 0.0f, 14.0f}));
    ASSERT_TRUE(w.load());
    auto& ai = w.get<mission::EnemyCharacter>("Guard");
    auto& agent = w.get<NavAgent>("Guard");
    w.tw.advance(0.2);
    ASSERT_EQ(ai.currentTarget(), &w.at("Hero"));
    // The hero stands 14 away, inside the sight range of 20. Four seconds at chase speed 5 allow
    // for 20, enough to pass Near at z = 6 and come within attack range.
    w.tw.advance(4.0);
    EXPECT_EQ(ai.state(), kits::AICharacter::State::Attack) << "passing the waypoint did not turn it away";
    EXPECT_LT(flatDistance(w.at("Guard").transform().position(), {0.0f, 0.0f, 14.0f}), ai.attackRange + 0.5f);

    // The guard is within 3.5 of z = 14, so the hero is now over 42 away, beyond the
    // loseTargetDistance of 30. Finding Near as the destination shows that the route did not
    // advance while the guard ran past it.
    w.at("Hero").transform().setPosition({0.0f, 0.0f, 60.0f});
    w.tw.advance(0.2);
    EXPECT_EQ(ai.currentTarget(), nullptr);
    EXPECT_LT(flatDistance(agent.destination(), {0.0f, 0.0f, 6.0f}), 0.5f) << "the route given back";
    // From about z = 11 the guard needs under 2 seconds at speed 2 to come within 2 of Near, so 5
    // seconds see the switch but not the arrival at Back.
    w.tw.advance(5.0);
    EXPECT_LT(flatDistance(agent.destination(), {0.0f, 0.0f, -30.0f}), 0.5f) << "and it goes on";
}

TEST(PatrolAndAI, AHeldPatrolStaysHeldUntilTheAIEngagesAndAfterItLetsGo) {
    MissionWorld w(guardScene(R"("waypoints": ["Near", "Back"], "Stop": true, "sequenced": true)",
                              {0.0f, 0.0f, 40.0f}));
    ASSERT_TRUE(w.load());
    auto& ai = w.get<mission::EnemyCharacter>("Guard");
    auto& agent = w.get<NavAgent>("Guard");
    w.tw.advance(1.0);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_LT(flatDistance(w.at("Guard").transform().position(), glm::vec3(0.0f)), 0.05f);

    w.at("Hero").transform().setPosition({0.0f, 0.0f, 12.0f});
    w.tw.advance(2.0);
    EXPECT_EQ(ai.currentTarget(), &w.at("Hero"));
    // Two seconds at chase speed 5 allow for 10; a guard held on every other step would cover only
    // about 5 and fail here.
    EXPECT_GT(w.at("Guard").transform().position().z, 5.0f) << "chasing, not held every other step";

    w.at("Hero").transform().setPosition({0.0f, 0.0f, 80.0f});
    w.tw.advance(0.5);
    EXPECT_EQ(ai.currentTarget(), nullptr);
    // The half second before this lets the AI drop the target and the patrol stop the agent again,
    // so the position is taken at rest.
    const glm::vec3 heldAt = w.at("Guard").transform().position();
    w.tw.advance(2.0);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_LT(flatDistance(w.at("Guard").transform().position(), heldAt), 0.05f);
}

}  // namespace
