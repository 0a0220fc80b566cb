/*
 * Drops bodies, pushes them and moves them from game code in small JSON scenes, then compares
 * positions, velocities, ray hits and logged errors with values worked out by hand. Time passes
 * through tw.advance, given in seconds, or through steps, which runs frames one fixed step long
 * and serves where a count of steps matters. Tables of cases feed the parameterised suites, and
 * the name in each case becomes part of the test's name. The scene-change test builds its own
 * world because it needs two scenes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

using engine::ForceMode;
using engine::Rigidbody;
using physics_test::componentOf;
using physics_test::loadScene;
using physics_test::physicsOf;
using physics_test::steps;

namespace {

constexpr float kG = 9.81f;
// Taken from the engine's own step, so the expected values follow if that setting changes.
constexpr float kDt = static_cast<float>(engine::Time::fixedDeltaTime);
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};

TEST(Falling, FreeFallCoversHalfGTSquared) {
    auto tw = loadScene(R"([{"name":"Ball","position":[0,100,0],
        "components":[{"type":"Rigidbody","mass":1},{"type":"SphereCollider","radius":0.5}]}])");
    // Time is measured in steps actually run, since one second asked for need not come out as a
    // whole number of steps.
    const auto before = physicsOf(tw).stepCount();
    tw.advance(1.0);
    const float t = static_cast<float>(physicsOf(tw).stepCount() - before) * kDt;
    // A world that never stepped would give t = 0 and pass both checks below with 0 against 0.
    ASSERT_GT(t, 0.9f);
    // Each step changes the velocity first and then moves by it, so n steps fall kG * kDt² *
    // n(n+1)/2. That is kG * t * kDt / 2 more than the closed formula, half of the tolerance
    // allowed.
    const float drop = 100.0f - tw->find("Ball")->transform().position().y;
    // Stepping integrates at most one step's worth of travel differently.
    EXPECT_NEAR(drop, 0.5f * kG * t * t, kG * t * kDt);
    // Velocity has no such stepping error: n equal gains of kG * kDt add up to kG * t, hence the
    // tight tolerance.
    EXPECT_NEAR(componentOf<Rigidbody>(tw, "Ball").velocity().y, -kG * t, 1e-3f);
}

// The two JSON fragments are joined into one scene array, and the falling object must be called
// "Body" because the test looks it up by that name.
struct RestCase {
    std::string name;
    std::string ground;
    std::string body;
    float restY;  // ground top plus how far the body's shape reaches below its origin
    friend void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }
};

// Centred on the origin with a height of 1, so its top is at y = 0.5.
const std::string kBoxGround = R"({"name":"Ground","components":[{"type":"BoxCollider","size":[100,1,100]}]})";
// Two triangles at y = 0 sharing the diagonal through the origin. A body dropped at x = z = 0
// lands right on that shared edge.
const std::string kMeshGround = R"({"name":"Ground","components":[{"type":"MeshCollider",
    "vertices":[[-50,0,-50],[50,0,-50],[50,0,50],[-50,0,50]],"indices":[0,1,2,0,2,3]}]})";
// The centre falls from 6 to 1 on the box ground, which takes about one second and leaves three of
// the test's four for settling.
const std::string kSphere =
    R"({"name":"Body","position":[0,6,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5}]})";

class ComesToRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(ComesToRest, OnTheGroundAtTheHeightOfItsShape) {
    auto tw = loadScene("[" + GetParam().ground + "," + GetParam().body + "]");
    tw.advance(4.0);
    EXPECT_NEAR(tw->find("Body")->transform().position().y, GetParam().restY, 0.03f);
    // Height alone could match by chance while the body is still moving, so its speed has to be
    // close to zero as well.
    EXPECT_LT(glm::length(componentOf<Rigidbody>(tw, "Body").velocity()), 0.05f);
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 0);
}

// The second term of each restY is the reach below the origin: radius 0.5 at scale 2 gives 1, a
// capsule of height 2 including its caps gives 1, and a foot 1 below with a half size of 0.5 gives
// 1.5. The capsule's frozen rotation keeps it upright; lying down it would rest at 1.0 instead of
// 1.5.
INSTANTIATE_TEST_SUITE_P(Grounds, ComesToRest,
                         ::testing::Values(RestCase{"SphereOnBox", kBoxGround, kSphere, 0.5f + 0.5f},
                                           RestCase{"SphereOnMesh", kMeshGround, kSphere, 0.0f + 0.5f},
                                           RestCase{"ScaledSphere", kBoxGround,
                                                    R"({"name":"Body","position":[0,6,0],"scale":[2,2,2],
            "components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5}]})",
                                                    0.5f + 1.0f},
                                           RestCase{"UprightCapsule", kBoxGround, R"({"name":"Body","position":[0,6,0],
            "components":[{"type":"Rigidbody","freezeRotationX":true,"freezeRotationZ":true},
                          {"type":"CapsuleCollider","radius":0.5,"height":2}]})",
                                                    0.5f + 1.0f},
                                           RestCase{"ChildBoxOfABody", kBoxGround, R"({"name":"Body","position":[0,6,0],
            "components":[{"type":"Rigidbody","mass":3}],
            "children":[{"name":"Foot","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[1,1,1]}]}]})",
                                                    0.5f + 1.5f}),
                         [](const auto& info) { return info.param.name; });

// Each body resting on the ground is one contact pair: past the pools
// Bullet sets aside, pairs must still hold bodies up.
TEST(ComesToRestInNumbers, MoreBodiesTouchingTheGroundThanThePoolsHoldAllRestOnIt) {
    const int side = 17;
    // 289 bodies must exceed the pool, or the scene would no longer test the overflow. The
    // literals have to be kept equal to side.
    static_assert(17 * 17 > engine::PhysicsWorld::kContactPoolSize);
    std::string objects = "[" + kBoxGround;
    // Columns and rows run from -32 to 32 in steps of 4, inside the ground's ±50. Ball 18, for
    // example, stands at x = -28, z = -28. The spacing keeps balls of radius 0.5 from touching
    // each other, so the ground supplies the contacts.
    for (int i = 0; i < side * side; ++i)
        objects += R"(,{"name":"Ball)" + std::to_string(i) + R"(","position":[)" + std::to_string(i % side * 4 - 32) +
                   ",2," + std::to_string(i / side * 4 - 32) +
                   R"(],"components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5}]})";
    auto tw = loadScene(objects + "]");
    tw.advance(2.0);
    // Counting gives one failure that tells how many were held up. A resting ball is at 1.0,
    // ground top 0.5 plus radius 0.5.
    int resting = 0;
    for (int i = 0; i < side * side; ++i)
        if (std::abs(tw->find("Ball" + std::to_string(i))->transform().position().y - 1.0f) < 0.03f) ++resting;
    EXPECT_EQ(resting, side * side);
}

// The rule is a plain function pointer, so the lambdas in the table must not capture; kDt is
// usable in them because it is a namespace constant.
struct ForceCase {
    ForceMode mode;
    const char* name;
    // Velocity after one step from rest, for force F on mass m.
    float (*velocityAfterStep)(float force, float mass);
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ChangeTheVelocityByTheirRuleAndOnlyOnce) {
    constexpr float kForce = 4.0f;
    constexpr float kMass = 2.0f;
    // Without gravity or anything to touch, the added force is all that can change the velocity.
    // The mass written here must match kMass.
    auto tw = loadScene(R"([{"name":"Puck","components":[{"type":"Rigidbody","mass":2,"useGravity":false},
                                                     {"type":"SphereCollider","radius":0.5}]}])");
    auto& body = componentOf<Rigidbody>(tw, "Puck");
    body.addForce({kForce, 0.0f, 0.0f}, GetParam().mode);
    steps(tw, 1);
    const float expected = GetParam().velocityAfterStep(kForce, kMass);
    EXPECT_NEAR(body.velocity().x, expected, 1e-4f);
    // Ten steps in total. The first one already moves the puck at its new speed, so the distance
    // is ten full steps of travel.
    steps(tw, 9);
    EXPECT_NEAR(body.velocity().x, expected, 1e-4f) << "a force acts for one step";
    EXPECT_NEAR(tw->find("Puck")->transform().position().x, expected * 10.0f * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(body.velocity().y, 0.0f);
}

// With force 4 on mass 2 the expected speeds are 2 * kDt, 4 * kDt, 2 and 4. The rules that ignore
// mass leave that parameter unnamed.
INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(ForceCase{ForceMode::Force, "Force", [](float f, float m) { return f / m * kDt; }},
                      ForceCase{ForceMode::Acceleration, "Acceleration", [](float f, float) { return f * kDt; }},
                      ForceCase{ForceMode::Impulse, "Impulse", [](float f, float m) { return f / m; }},
                      ForceCase{ForceMode::VelocityChange, "VelocityChange", [](float f, float) { return f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameMoves, SettingThePositionTeleportsAtOnceAndKeepsTheVelocity) {
    auto tw = loadScene(R"([{"name":"Ball","position":[0,100,0],
        "components":[{"type":"Rigidbody"},{"type":"SphereCollider","radius":0.5}]}])");
    auto& physics = physicsOf(tw);
    auto& body = componentOf<Rigidbody>(tw, "Ball");
    // Builds up a clear downward speed, so that a teleport which reset the velocity would show.
    steps(tw, 20);
    const float fallSpeed = body.velocity().y;
    ASSERT_LT(fallSpeed, -1.0f);

    tw->find("Ball")->transform().setPosition({20.0f, 50.0f, 0.0f});
    // From 10 above the new centre the ray meets the top of the ball at 50 + 0.5.
    const auto hit = physics.raycast({20.0f, 60.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit) << "queries see the teleport before the next step";
    EXPECT_NEAR(hit->point.y, 50.5f, 1e-3f);
    // This ray covers y = 120 down to 20 at the old x, so a ball left behind there would be hit.
    EXPECT_FALSE(physics.raycast({0.0f, 120.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f));

    steps(tw, 1);
    // Gravity is added before the move, so the step after the teleport travels at the new speed,
    // not at fallSpeed.
    const float speed = fallSpeed - kG * kDt;
    EXPECT_NEAR(body.velocity().y, speed, 1e-3f);
    const glm::vec3 at = tw->find("Ball")->transform().position();
    EXPECT_NEAR(at.x, 20.0f, 1e-4f);
    EXPECT_NEAR(at.y, 50.0f + speed * kDt, 1e-3f);
}

TEST(GameMoves, AKinematicBodyFollowsItsTransformAndLiftsWhatRestsOnIt) {
    auto tw = loadScene(R"([
        {"name":"Lift","components":[{"type":"Rigidbody","isKinematic":true},
                                     {"type":"BoxCollider","size":[10,1,10]}]},
        {"name":"Crate","position":[0,1,0],"components":[{"type":"Rigidbody"},{"type":"BoxCollider","size":[1,1,1]}]}])");
    // Lets the crate settle on the lift first: lift top 0.5 plus half the crate gives 1.0.
    steps(tw, 50);
    ASSERT_NEAR(tw->find("Crate")->transform().position().y, 1.0f, 0.03f);
    engine::Transform& lift = tw->find("Lift")->transform();
    // A hundred moves of 0.01 raise the lift by 1. One step after each lets contact carry the
    // crate up, where a single jump would put the lift inside it.
    for (int i = 0; i < 100; ++i) {
        lift.translate({0.0f, 0.01f, 0.0f});
        steps(tw, 1);
    }
    steps(tw, 10);
    EXPECT_NEAR(lift.position().y, 1.0f, 1e-4f) << "physics never moves a kinematic body";
    EXPECT_NEAR(tw->find("Crate")->transform().position().y, 2.0f, 0.03f);
}

TEST(GameMoves, ReparentingHandsAColliderToItsNewBody) {
    auto tw = loadScene(R"([
        {"name":"Body","position":[0,50,0],"components":[{"type":"Rigidbody"}],
         "children":[{"name":"Foot","components":[{"type":"BoxCollider"}]}]},
        {"name":"Post","position":[10,5,0]}])");
    auto& physics = physicsOf(tw);
    steps(tw, 5);
    engine::GameObject& foot = *tw->find("Body/Foot");
    // Foot no longer has a Rigidbody above it, which turns its collider into a static one.
    foot.setParent(tw->find("Post"));
    const float left = foot.transform().position().y;
    steps(tw, 25);
    // Post stands at x = 10, so a hit at x = 0 also shows that Foot kept its world position when
    // its parent changed. Body has no collider left that the ray could find.
    const auto hit = physics.raycast({0.0f, 100.0f, 0.0f}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Foot");
    EXPECT_EQ(hit->collider->attachedRigidbody(), nullptr);
    EXPECT_NEAR(hit->point.y, left + 0.5f, 1e-3f) << "a static collider stays where it was left";
    EXPECT_LT(tw->find("Body")->transform().position().y, left - 1.0f) << "the body falls on without it";
}

// components is the whole JSON array of the faulty object, and message is a part of the expected
// log line, not all of it.
struct BadContentCase {
    const char* name;
    const char* components;
    const char* message;
    friend void PrintTo(const BadContentCase& c, std::ostream* os) { *os << c.name; }
};

class BadContent : public ::testing::TestWithParam<BadContentCase> {};

TEST_P(BadContent, IsReportedOnceNamingTheObject) {
    // Nesting Bad under Holder shows that the message gives the full path and not just the
    // object's own name.
    auto tw = loadScene(std::string(R"([{"name":"Holder","children":[{"name":"Bad","components":)") +
                        GetParam().components + "}]}]");
    // Runs many steps, so an error repeated on each of them would be counted more than once.
    tw.advance(0.5);
    int lines = 0;
    for (const auto& line : tw.log().captured())
        if (line.level == engine::LogLevel::Error && line.text.find(GetParam().message) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "expected one error containing: " << GetParam().message;
    // The total must be one too, so the fault may not set off further errors with other texts.
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(physicsOf(tw).raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f})) << "a faulty collider is left out";
}

// Each row is wrong in one way. Index 7 fails because three vertices allow only 0 to 2, and one
// zero side is enough to refuse a box. The mesh in MeshOnBody is well formed; it is refused for
// the Rigidbody beside it, even a kinematic one.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadContent,
    ::testing::Values(BadContentCase{"SphereRadius", R"([{"type":"SphereCollider","radius":-1}])",
                                     "Physics: [Holder/Bad] SphereCollider radius"},
                      BadContentCase{"BoxSize", R"([{"type":"BoxCollider","size":[0,1,1]}])",
                                     "Physics: [Holder/Bad] BoxCollider size"},
                      BadContentCase{"CapsuleDirection", R"([{"type":"CapsuleCollider","direction":5}])",
                                     "Physics: [Holder/Bad] CapsuleCollider direction"},
                      BadContentCase{
                          "MeshIndex",
                          R"([{"type":"MeshCollider","vertices":[[0,0,0],[1,0,0],[0,0,1]],"indices":[0,1,7]}])",
                          "Physics: [Holder/Bad] MeshCollider index 7"},
                      BadContentCase{"MeshOnBody", R"([{"type":"Rigidbody","isKinematic":true},{"type":"MeshCollider",
                       "vertices":[[0,0,0],[1,0,0],[0,0,1]],"indices":[0,1,2]}])",
                                     "Physics: [Holder/Bad] MeshCollider is static only"},
                      BadContentCase{"BodyMass", R"([{"type":"Rigidbody","mass":0,"useGravity":false}])",
                                     "Physics: [Holder/Bad] Rigidbody mass must be above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoad, LeavesNothingOfTheOldSceneInBullet) {
    test_support::TestWorld tw(engine::InlineScenes()
                                   .scene("Main", R"({"objects":[)" + kBoxGround + R"(,
                {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[4,4,4]}]},
                {"name":"Body","position":[0,1,0],"children":[{"name":"Part","components":[{"type":"SphereCollider"}]}],
                 "components":[{"type":"Rigidbody"}]}]})")
                                   .scene("Next", R"({"objects":[)" + kBoxGround + "," + kSphere + "]}"));
    // loadScene is not used here, so the types have to be registered before the first load.
    engine::registerPhysicsTypes(tw->types());
    tw.load("Main");
    tw.advance(0.5);
    auto& physics = physicsOf(tw);
    // Ground, Zone and Body. Part adds no object of its own, since its collider belongs to Body.
    ASSERT_EQ(physics.bulletObjectCount(), 3);
    ASSERT_EQ(physics.triggerContactCount(), 1u) << "the zone touches the body's part, never the static ground";

    // The counts are read before any step, so the load itself has to clear the old objects and
    // contacts. The same physics world serves both scenes, which keeps the reference valid.
    tw.load("Next");
    EXPECT_EQ(physics.bulletObjectCount(), 2);
    EXPECT_EQ(physics.triggerContactCount(), 0u);
    tw.advance(3.0);
    EXPECT_NEAR(tw->find("Body")->transform().position().y, 1.0f, 0.03f);
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
