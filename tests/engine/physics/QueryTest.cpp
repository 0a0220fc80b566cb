/*
 * Checks what physics queries report and which layers collide, in small scenes loaded from inline
 * JSON. Tests build a world, sometimes step or change it, then compare hit names, distances or
 * resting heights with values worked out from the scene's geometry. Much of this is table driven:
 * a case carries a callback or sizes, and one test body runs them all. Several queries run right
 * after a load or a change with no step in between, because queries must see the current state of
 * the scene and not that of the last step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using engine::PhysicsWorld;
using physics_test::componentOf;
using physics_test::loadScene;
using physics_test::physicsOf;
using physics_test::steps;

namespace {

// Unit length, so the expected distances below can be read straight off the coordinates.
const glm::vec3 kRight{1.0f, 0.0f, 0.0f};
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// A mask with one layer's bit cleared: allBut(3) drops bit value 8. The layer must be 0 to 31, or
// the shift is undefined.
std::uint32_t allBut(int layer) { return PhysicsWorld::kAllLayers & ~(std::uint32_t{1} << layer); }

// Turns a miss into a name of its own, so hits and misses can be compared in one line and an empty
// optional is never dereferenced. No object in these scenes may be called "nothing".
std::string hitName(const std::optional<engine::RayHit>& hit) {
    return hit ? hit->collider->gameObject().name() : "nothing";
}

struct CapsuleCase {
    std::string name;
    // Spliced into the JSON array right before the capsule, so text that is not empty must end
    // with a comma.
    std::string body;  // components added next to the capsule
    float radius;
    float height;
    // The ray meets the side after 5 minus the radius: 4 for radius 1, 4.5 for radius 0.5.
    float sideDistance;  // from x = -5 along +X
    // 5 minus the larger of half the height and the radius. Height 4 gives 5 - 2 = 3; height 1
    // with radius 1 gives 5 - 1 = 4, since a capsule is never lower than its ball.
    float topDistance;   // from y = 5 along -Y
    // Found by GoogleTest through argument-dependent lookup, so a failing case is printed by name
    // and not as raw bytes.
    friend void PrintTo(const CapsuleCase& c, std::ostream* os) { *os << c.name; }
};

class CapsuleResize : public ::testing::TestWithParam<CapsuleCase> {};

TEST_P(CapsuleResize, ChangesWhatRaysHitAtOnce) {
    auto tw = loadScene(R"([{"name":"Pillar","components":[)" + GetParam().body +
                        R"({"type":"CapsuleCollider","radius":0.5,"height":2}]}])");
    auto& physics = physicsOf(tw);
    steps(tw, 1);
    // The starting size first: 5 - 0.5 from the side and 5 - 1 from above. Without it a setter
    // that did nothing could pass in a case that keeps a value.
    ASSERT_NEAR(physics.raycast({-5.0f, 0.0f, 0.0f}, kRight)->distance, 4.5f, 1e-3f);
    ASSERT_NEAR(physics.raycast({0.0f, 5.0f, 0.0f}, kDown)->distance, 4.0f, 1e-3f);

    auto& capsule = componentOf<engine::CapsuleCollider>(tw, "Pillar");
    capsule.setRadius(GetParam().radius);
    capsule.setHeight(GetParam().height);
    // No step runs between the setters and these rays; the new size must already be in force.
    const auto side = physics.raycast({-5.0f, 0.0f, 0.0f}, kRight);
    const auto top = physics.raycast({0.0f, 5.0f, 0.0f}, kDown);
    // The distances are read through the optionals next, so a miss has to end the test here.
    ASSERT_TRUE(side && top);
    EXPECT_NEAR(side->distance, GetParam().sideDistance, 1e-3f);
    EXPECT_NEAR(top->distance, GetParam().topDistance, 1e-3f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-3f);
    // Steps on, to catch a simulation step that would bring the loaded size back. The pillar is
    // static or kinematic, so it stays in place.
    steps(tw, 5);
    EXPECT_NEAR(physics.raycast({0.0f, 5.0f, 0.0f}, kDown)->distance, GetParam().topDistance, 1e-3f)
        << "the shape stays as set";
}

INSTANTIATE_TEST_SUITE_P(Sizes, CapsuleResize,
                         ::testing::Values(CapsuleCase{"Wider", "", 1.0f, 2.0f, 4.0f, 4.0f},
                                           CapsuleCase{"Taller", "", 0.5f, 4.0f, 4.5f, 3.0f},
                                           // Shorter than its width: a ball.
                                           CapsuleCase{"ShortAndWide", "", 1.0f, 1.0f, 4.0f, 4.0f},
                                           CapsuleCase{"TallerOnABody", R"({"type":"Rigidbody","isKinematic":true},)",
                                                       0.5f, 4.0f, 4.5f, 3.0f}),
                         [](const auto& info) { return info.param.name; });

// Ground fills y from -0.5 to 0.5, so a ball of radius 0.5 rests at y = 1, which is where both
// start. Ghost is on layer 8 and Ball on the default one, which makes Ball the control that must
// keep resting.
TEST(Layers, TheMatrixStopsCollisionsAlreadyUnderWay) {
    auto tw = loadScene(R"([
        {"name":"Ground","layer":9,"components":[{"type":"BoxCollider","size":[100,1,100]}]},
        {"name":"Ghost","layer":8,"position":[-3,1,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider"}]},
        {"name":"Ball","position":[3,1,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider"}]}])");
    // Long enough for the bodies to fall asleep. A sleeping body is the hard case: the matrix
    // change has to wake it, or it would hang in the air with nothing holding it.
    tw.advance(3.0);
    ASSERT_NEAR(tw->find("Ghost")->transform().position().y, 1.0f, 0.03f) << "asleep on the ground by now";

    auto& physics = physicsOf(tw);
    physics.setLayerCollision(8, 9, false);
    // Set as (8, 9) and read as (9, 8): the matrix is symmetric. The pair (8, 8) shows that the
    // rest of the row is left alone.
    EXPECT_FALSE(physics.layerCollision(9, 8));
    EXPECT_TRUE(physics.layerCollision(8, 8));
    tw.advance(1.0);
    EXPECT_LT(tw->find("Ghost")->transform().position().y, -1.0f);
    EXPECT_NEAR(tw->find("Ball")->transform().position().y, 1.0f, 0.03f);
}

// The callback runs after layers 8 and 9 have been told to ignore each other and before the
// simulated second, so it decides what the ghost meets.
struct LayerChangeCase {
    std::string name;
    int ghostLayer;  // where the ghost starts
    std::function<void(test_support::TestWorld&)> change;
    bool fallsThrough;
    friend void PrintTo(const LayerChangeCase& c, std::ostream* os) { *os << c.name; }
};

class LayerChange : public ::testing::TestWithParam<LayerChangeCase> {};

// The broadphase filters on bits a proxy gets when it enters the world and
// again when its object changes layer or the matrix changes: each must
// follow the matrix, both ways.
TEST_P(LayerChange, DecidesWhetherTheGroundHoldsTheGhost) {
    // The ghost starts at its resting height, so a ground that holds it leaves y at 1, and one
    // that doesn't lets it sink below -1 within the second.
    auto tw = loadScene(R"([
        {"name":"Ground","layer":9,"components":[{"type":"BoxCollider","size":[100,1,100]}]},
        {"name":"Ghost","layer":)" + std::to_string(GetParam().ghostLayer) +
                        R"(,"position":[0,1,0],"components":[{"type":"Rigidbody"},{"type":"SphereCollider"}]}])");
    // Comes before any step, so in the first case the ghost enters the world with the pair already
    // ignored.
    physicsOf(tw).setLayerCollision(8, 9, false);
    GetParam().change(tw);
    tw.advance(1.0);
    const float y = tw->find("Ghost")->transform().position().y;
    if (GetParam().fallsThrough)
        EXPECT_LT(y, -1.0f);
    else
        EXPECT_NEAR(y, 1.0f, 0.03f);
}

// One step in the world first: the proxy is in, with its first layer's bits.
void stepThenMoveTo(test_support::TestWorld& tw, int layer) {
    // Without this step the ghost would enter the world with its new layer, and the case would no
    // longer test a change of layer afterwards.
    steps(tw, 1);
    tw->find("Ghost")->setLayer(layer);
}

// The ghost falls where it ends on layer 8 with the pair still ignored, and is held where it ends
// on layer 0 or the pair is allowed again.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerChange,
    ::testing::Values(
        LayerChangeCase{"IgnoredBeforeItEntersTheWorld", 8, [](test_support::TestWorld&) {}, true},
        LayerChangeCase{"MovedOntoTheIgnoredLayer", 0, [](test_support::TestWorld& tw) { stepThenMoveTo(tw, 8); },
                        true},
        LayerChangeCase{"MovedOffTheIgnoredLayer", 8, [](test_support::TestWorld& tw) { stepThenMoveTo(tw, 0); },
                        false},
        LayerChangeCase{"TheMatrixLetsItCollideAgain", 8,
                        [](test_support::TestWorld& tw) {
                            // The ghost falls freely during this one step. A single step keeps it
                            // close to the surface, so the ground can still catch it within the
                            // tolerance of 0.03.
                            steps(tw, 1);
                            physicsOf(tw).setLayerCollision(9, 8, true);
                        },
                        false}),
    [](const auto& info) { return info.param.name; });

// Along +X from the origin: a box on layer 3, a trigger box, a box on layer 4.
const std::string kRow = R"([
    {"name":"Near","layer":3,"position":[2,0,0],"components":[{"type":"BoxCollider","size":[1,1,1]}]},
    {"name":"Zone","position":[4,0,0],"components":[{"type":"BoxCollider","size":[1,1,1],"isTrigger":true}]},
    {"name":"Far","layer":4,"position":[6,0,0],"components":[{"type":"BoxCollider","size":[1,1,1]}]}])";

// The distance counts only for a hit; rows that expect "nothing" carry a zero that is not
// compared.
struct MaskCase {
    std::string name;
    std::function<std::optional<engine::RayHit>(PhysicsWorld&)> query;
    std::string hit;
    float distance;
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class LayerMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LayerMask, SkipsMaskedLayersAndTriggersUnlessAsked) {
    auto tw = loadScene(kRow);
    // The query comes straight after loading, without a step, so freshly loaded colliders must
    // already be found.
    const auto hit = GetParam().query(physicsOf(tw));
    EXPECT_EQ(hitName(hit), GetParam().hit);
    if (hit) {
        EXPECT_NEAR(hit->distance, GetParam().distance, 1e-3f);
    }
}

// Boxes of size 1 centred at x = 2, 4 and 6 have their near faces at 1.5, 3.5 and 5.5. A swept
// sphere of radius 0.5 stops that much earlier, at 1.0 and 5.0. Zone is a trigger, so it shows up
// only where the last argument is true; a length of 1 ends before Near, and no object is on layer
// 5.
INSTANTIATE_TEST_SUITE_P(
    Queries, LayerMask,
    ::testing::Values(
        MaskCase{"RayAll", [](PhysicsWorld& p) { return p.raycast({}, kRight); }, "Near", 1.5f},
        MaskCase{"RaySkipsLayer3", [](PhysicsWorld& p) { return p.raycast({}, kRight, 100.0f, allBut(3)); }, "Far",
                 5.5f},
        MaskCase{"RayWithTriggers", [](PhysicsWorld& p) { return p.raycast({}, kRight, 100.0f, allBut(3), true); },
                 "Zone", 3.5f},
        MaskCase{"RayTooShort", [](PhysicsWorld& p) { return p.raycast({}, kRight, 1.0f); }, "nothing", 0.0f},
        MaskCase{"RayOtherLayersOnly",
                 [](PhysicsWorld& p) { return p.raycast({}, kRight, 100.0f, std::uint32_t{1} << 5, true); }, "nothing",
                 0.0f},
        // The swept sphere stops when its surface meets the face.
        MaskCase{"SphereCastAll", [](PhysicsWorld& p) { return p.sphereCast({}, 0.5f, kRight); }, "Near", 1.0f},
        MaskCase{"SphereCastSkipsLayer3AndTriggers",
                 [](PhysicsWorld& p) { return p.sphereCast({}, 0.5f, kRight, 100.0f, allBut(3)); }, "Far", 5.0f}),
    [](const auto& info) { return info.param.name; });

// A sphere cast told to ignore an object passes through its colliders and
// its children's (its probe may start inside), and still meets the rest.
TEST(SphereCast, PassesThroughTheObjectItIgnores) {
    // The ground's top is at y = 0. Hero's capsule reaches from 0 to 2, and Crate has no collider
    // of its own: Base covers y from 0 to 1 and Lid from 1 to 2.
    auto tw = loadScene(R"([
        {"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20]}]},
        {"name":"Hero","position":[0,1,0],"components":[{"type":"Rigidbody","isKinematic":true},
            {"type":"CapsuleCollider","radius":0.5,"height":2}]},
        {"name":"Crate","position":[3,0.5,0],"components":[{"type":"Rigidbody","isKinematic":true}],
         "children":[{"name":"Lid","position":[0,1,0],"components":[{"type":"BoxCollider","size":[1,1,1]}]},
                     {"name":"Base","components":[{"type":"BoxCollider","size":[1,1,1]}]}]}])");
    auto& physics = physicsOf(tw);
    steps(tw, 1);
    const engine::GameObject* hero = tw->find("Hero");
    const engine::GameObject* crate = tw->find("Crate");
    struct Case {
        const char* what;
        glm::vec3 origin;
        const engine::GameObject* ignore;
        const char* hit;
        float distance;
    };
    // The travel is the start height minus the radius 0.3 minus the height of the surface hit: 0.8
    // - 0.3 - 0 = 0.5, 5 - 0.3 - 0 = 4.7 and 5 - 0.3 - 2 = 2.7. The first start lies inside Hero's
    // capsule, and the second must pass both children although the ignored object is their parent.
    const Case cases[] = {
        {"from inside its own body", {0, 0.8f, 0}, hero, "Ground", 0.5f},
        {"a body with colliders on its children", {3, 5, 0}, crate, "Ground", 4.7f},
        {"another object is still hit", {3, 5, 0}, hero, "Lid", 2.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics.sphereCast(c.origin, 0.3f, kDown, 10.0f, PhysicsWorld::kAllLayers, c.ignore);
        // An assertion rather than an expectation: matching a real name proves that hit holds a
        // value before its distance is read.
        ASSERT_EQ(hitName(hit), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

TEST(OverlapSphere, FindsWhatItTouchesWithinTheMask) {
    auto tw = loadScene(kRow);
    auto& physics = physicsOf(tw);
    // Keeps the order of the result, so the comparisons below also fix the order in which
    // colliders are returned.
    const auto names = [](const std::vector<engine::Collider*>& found) {
        std::vector<std::string> out;
        for (engine::Collider* c : found) out.push_back(c->gameObject().name());
        return out;
    };
    using V = std::vector<std::string>;
    // Near ends at x = 2.5 and Zone begins at 3.5. From x = 3 a radius of 0.6 reaches 2.4 and 3.6
    // and so touches both, with the trigger left out by default; a radius of 0.4 reaches neither.
    EXPECT_EQ(names(physics.overlapSphere({3.0f, 0.0f, 0.0f}, 0.6f)), V({"Near"}));
    EXPECT_EQ(names(physics.overlapSphere({3.0f, 0.0f, 0.0f}, 0.6f, PhysicsWorld::kAllLayers, true)),
              V({"Near", "Zone"}));
    EXPECT_EQ(names(physics.overlapSphere({3.0f, 0.0f, 0.0f}, 0.4f, PhysicsWorld::kAllLayers, true)), V{})
        << "a near miss is no overlap";
    // This sphere covers x from 2 to 8 and so touches all three boxes. The mask takes out Near and
    // the trigger default takes out Zone.
    EXPECT_EQ(names(physics.overlapSphere({5.0f, 0.0f, 0.0f}, 3.0f, allBut(3))), V({"Far"}));
}

TEST(Queries, AHitOnABodyNamesTheChildColliderThatWasHit) {
    // One kinematic body with three colliders on child objects. A hit has to name the child, while
    // attachedRigidbody() leads back to the parent.
    auto tw = loadScene(R"([{"name":"Body","components":[{"type":"Rigidbody","isKinematic":true}],"children":[
        {"name":"Left","position":[-2,0,0],"components":[{"type":"SphereCollider"}]},
        {"name":"Right","position":[2,0,0],"components":[{"type":"BoxCollider"}]},
        {"name":"Top","layer":6,"position":[0,2,0],"components":[{"type":"BoxCollider"}]}]}])");
    auto& physics = physicsOf(tw);
    const auto* body = &componentOf<engine::Rigidbody>(tw, "Body");
    const auto left = physics.raycast({-10.0f, 0.0f, 0.0f}, kRight);
    const auto right = physics.raycast({10.0f, 0.0f, 0.0f}, -kRight);
    EXPECT_EQ(hitName(left), "Left");
    EXPECT_EQ(hitName(right), "Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->collider->attachedRigidbody(), body);
    // Right is centred at x = 2 and is hit on its far side, half a unit further out.
    EXPECT_NEAR(right->point.x, 2.5f, 1e-3f);
    // At x = 0 the downward ray meets nothing but Top, as Left and Right lie to either side.
    // Masking layer 6 therefore leaves a miss, although the body itself is not on that layer.
    EXPECT_EQ(hitName(physics.raycast({0.0f, 10.0f, 0.0f}, kDown)), "Top");
    EXPECT_EQ(hitName(physics.raycast({0.0f, 10.0f, 0.0f}, kDown, 100.0f, allBut(6))), "nothing")
        << "each collider of a body keeps its own layer for queries";
}

// Rays one after another, each after one change: a move of an ancestor, a
// field edited in place, a new parent. Nothing else moves in between, so no
// change may hide behind "nothing has moved since the last ray".
TEST(Queries, RaysInARowSeeEachChangeMadeBetweenThem) {
    auto tw = loadScene(R"([{"name":"Holder","children":[
        {"name":"Wall","components":[{"type":"BoxCollider","size":[1,4,4]}]}]},
        {"name":"Shelf"}])");
    auto& physics = physicsOf(tw);
    steps(tw, 1);
    // A miss becomes -1, which no real hit can give, so the exact comparisons below tell it from a
    // distance.
    const auto distance = [&] {
        const auto hit = physics.raycast({-5.0f, 0.0f, 0.0f}, kRight, 20.0f);
        return hit ? hit->distance : -1.0f;
    };
    auto& wall = componentOf<engine::BoxCollider>(tw, "Holder/Wall");
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    // The wall's near face moves from x = -0.5 to 0.5, so the ray gets 5.5 far. The collider's own
    // local transform is unchanged, so a check of that alone would miss the move.
    tw->find("Holder")->transform().setPosition({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(distance(), 5.5f, 1e-3f) << "the parent moved";
    // Public fields are written directly, with no setter to announce the change, so the query has
    // to notice it by itself. The wall's centre is now at 1 - 2 = -1, its face at -1.5, and the
    // distance 3.5.
    wall.center = {-2.0f, 0.0f, 0.0f};
    EXPECT_NEAR(distance(), 3.5f, 1e-3f) << "the centre was edited";
    wall.isTrigger = true;
    EXPECT_EQ(distance(), -1.0f) << "it became a trigger";
    wall.isTrigger = false;
    EXPECT_NEAR(distance(), 3.5f, 1e-3f);
    // Shelf stands at the origin and Holder at x = 1, so keeping the world pose means that the
    // wall's local position has to change.
    tw->find("Holder/Wall")->setParent(tw->find("Shelf"));
    EXPECT_NEAR(distance(), 3.5f, 1e-3f) << "a new parent keeps the world pose";
    // The wall is 4 deep, so at z = 10 it covers 8 to 12 and the ray along z = 0 passes it by.
    tw->find("Shelf")->transform().setPosition({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(distance(), -1.0f) << "it goes with its new parent";
}

struct BadQueryCase {
    std::string name;
    // True means that the bad call had no effect: no hit, no overlap, or a collision matrix left
    // as it was.
    std::function<bool(PhysicsWorld&)> missed;
    std::string message;
    friend void PrintTo(const BadQueryCase& c, std::ostream* os) { *os << c.name; }
};

class BadQuery : public ::testing::TestWithParam<BadQueryCase> {};

TEST_P(BadQuery, IsLoggedAndFindsNothing) {
    auto tw = loadScene(kRow);
    EXPECT_TRUE(GetParam().missed(physicsOf(tw)));
    EXPECT_TRUE(tw.log().contains(GetParam().message)) << GetParam().message;
    // Exactly one error, so the query may not report twice and loading the scene may not log any.
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadQuery,
    ::testing::Values(BadQueryCase{"ZeroDirection", [](PhysicsWorld& p) { return !p.raycast({}, glm::vec3(0.0f)); },
                                   "Physics: [raycast] origin and direction must be finite, direction not zero"},
                      BadQueryCase{"NegativeDistance", [](PhysicsWorld& p) { return !p.raycast({}, kRight, -1.0f); },
                                   "Physics: [raycast] maxDistance must be above 0"},
                      BadQueryCase{"ZeroRadiusSweep", [](PhysicsWorld& p) { return !p.sphereCast({}, 0.0f, kRight); },
                                   "Physics: [sphereCast] radius must be above 0"},
                      BadQueryCase{"NegativeRadiusOverlap",
                                   [](PhysicsWorld& p) {
                                       // With a radius of +1 the sphere here would reach Near, so
                                       // the empty result comes from the refusal and not from an
                                       // empty spot.
                                       return p.overlapSphere({3.0f, 0.0f, 0.0f}, -1.0f).empty();
                                   },
                                   "Physics: [overlapSphere] center must be finite and radius above 0"},
                      BadQueryCase{"LayerOutOfRange",
                                   [](PhysicsWorld& p) {
                                       // Layer 40 lies beyond the 32 layers, so the call must be
                                       // dropped whole; the valid layer 0 still collides with
                                       // itself afterwards.
                                       p.setLayerCollision(40, 0, false);
                                       return p.layerCollision(0, 0);
                                   },
                                   "Physics: [layers] setLayerCollision: layers must be 0 to 31"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
