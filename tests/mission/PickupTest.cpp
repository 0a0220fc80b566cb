/*
 * Runs a table of pickups through the same two tests, then checks the police zone and the health
 * pickup more closely. A table row supplies the component for the scene and a function that tells
 * whether its effect has happened; enter teleports a mover into the trigger box and polls that
 * function frame by frame. Some effects are class-wide flags, which the MissionWorld constructor
 * clears so that one case does not leak into the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "MissionWorld.h"
#include "engine/physics/BoxCollider.h"
#include "hero/FlyingController.h"
#include "level/vGameController.h"
#include "mission/Increase_Health.h"

using mission::Increase_Health;
using mission_test::MissionWorld;

namespace {

// The pickup "Pickup" at the origin (a 2 m trigger box), the inactive groups
// it may show, the hero and two other movers, all with bodies, away from it.
std::string pickupScene(const std::string& component) {
    // The component text is a whole JSON object, braces included, since it becomes the second
    // entry of the pickup's list. The box reaches 1 m from the origin on each axis and the movers
    // start 10 m away.
    return R"([
        {"name": "Pickup", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, )" +
           component + R"(]},
        {"name": "Group", "active": false},
        {"name": "Hero", "tag": "Player", "position": [-10, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
        {"name": "Enemy", "tag": "Enemy", "position": [10, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
            {"type": "EnemyCharacter"}]},
        {"name": "Rock", "position": [0, 0, 10], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]}])";
}

// The function reacted is also called after the pickup has been destroyed, so it must read
// something that outlives it, such as a class-wide flag or the separate Group object.
struct PickupCase {
    std::string name;
    std::string component;
    std::function<bool(MissionWorld&)> reacted;
    int removedAfterFrames;  // after the reacting frame; -1: it stays
    friend void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }
};

bool groupShown(MissionWorld& w) { return w.shown("Group"); }

// PoliceZone is also reached by its index, 4, so a row put before it shifts that use. The names
// become parts of test names and must be unique and made of characters valid there.
const PickupCase kPickups[] = {
    {"Key", R"({"type": "key_check"})", [](MissionWorld&) { return level::vGameController::key; }, 0},
    {"BottleOne", R"({"type": "bottle_1", "power1": "Group"})", groupShown, 12},
    {"BottleTwo", R"({"type": "bottle_2", "power2": "Group"})", groupShown, 12},
    {"Map", R"({"type": "map_get", "New_Enemies": "Group"})", groupShown, 0},
    {"PoliceZone", R"({"type": "police_active", "Police_Man_Enemies": "Group"})", groupShown, -1},
    {"Health", R"({"type": "Increase_Health"})", [](MissionWorld&) { return Increase_Health::increasehealth; }, 0},
};

class Pickup : public ::testing::TestWithParam<PickupCase> {};

// Moves `mover` into the pickup and runs frames until it reacts (true) or a
// few physics steps have passed (false).
bool enter(MissionWorld& w, const char* mover, const PickupCase& c) {
    w.place(mover, {0.0f, -0.5f, 0.0f});
    // Returns right after the frame that reacted, so a caller can count the frames until removal
    // from that point.
    for (int i = 0; i < 8; ++i) {
        w.tw.frame();
        if (c.reacted(w)) return true;
    }
    return false;
}

TEST_P(Pickup, IgnoresEnemiesAndThrownObjectsAndReactsToTheHero) {
    const PickupCase& c = GetParam();
    MissionWorld w(pickupScene(c.component));
    ASSERT_TRUE(w.load());
    ASSERT_FALSE(c.reacted(w));
    EXPECT_FALSE(enter(w, "Enemy", c));
    EXPECT_FALSE(enter(w, "Rock", c));
    EXPECT_TRUE(w.exists("Pickup"));
    // The hero comes last because its entry changes the state for good and, in most rows, removes
    // the pickup.
    EXPECT_TRUE(enter(w, "Hero", c));
}

TEST_P(Pickup, RemovesItselfOnlyAsLongAfterAsItShould) {
    const PickupCase& c = GetParam();
    MissionWorld w(pickupScene(c.component));
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(enter(w, "Hero", c));
    if (c.removedAfterFrames < 0) {
        w.tw.advance(2.0);
        EXPECT_TRUE(w.exists("Pickup"));
        return;
    }
    // For 12 the pickup must survive 11 further frames and be gone after the twelfth. For 0 no
    // frame is run, so it must have gone by the end of the reacting frame.
    if (c.removedAfterFrames > 0) {
        w.tw.frames(c.removedAfterFrames - 1);
        ASSERT_TRUE(w.exists("Pickup"));
        w.tw.frame();
    }
    EXPECT_FALSE(w.exists("Pickup"));
    EXPECT_TRUE(c.reacted(w)) << "what it gave stays";
}

INSTANTIATE_TEST_SUITE_P(Mission, Pickup, ::testing::ValuesIn(kPickups),
                         [](const auto& info) { return info.param.name; });

TEST(PoliceZone, ReleasesItsGroupOnceAndDisarmsItsCollider) {
    MissionWorld w(pickupScene(kPickups[4].component));
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(enter(w, "Hero", kPickups[4]));
    EXPECT_FALSE(w.get<engine::BoxCollider>("Pickup").enabled());
    // Hiding the group by hand makes a second release visible. The hero is then moved out for
    // three steps, so that its return is a new entry and not a continued stay.
    w.at("Group").setActive(false);  // as if the released police were gone
    w.place("Hero", {-10.0f, 0.0f, 0.0f});
    w.steps(3);
    EXPECT_FALSE(enter(w, "Hero", kPickups[4])) << "re-entering releases nothing";
    EXPECT_FALSE(w.shown("Group"));
    EXPECT_TRUE(w.exists("Pickup"));
}

// --- The health pickup and the hero's per-frame check --------------------------

const char* kHealthScene = R"([
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "HealthA", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Increase_Health"}]},
    {"name": "HealthB", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Increase_Health"}]},
    {"name": "HealthC", "position": [10, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Increase_Health"}]},
    {"name": "Hero", "tag": "Player", "position": [-10, 0, 0], "components": [
        {"type": "Rigidbody", "mass": 80},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
        {"type": "FlyingController", "maxHealth": 200, "currentHealth": 100}]}])";

// Teleports the hero and runs frames until `pickup` has gone.
void takePickup(MissionWorld& w, glm::vec3 at, const char* pickup) {
    // The assertion ends only this helper, not the calling test. Frames stop as soon as the named
    // pickup has gone.
    w.place("Hero", at);
    for (int i = 0; i < 8 && w.exists(pickup); ++i) w.tw.frame();
    ASSERT_FALSE(w.exists(pickup));
}

TEST(HealthPickup, TwoTakenInOneStepHealFifteenOnceAndEachLaterOneHealsAgain) {
    MissionWorld w(kHealthScene);
    ASSERT_TRUE(w.load());
    auto& hero = w.get<hero::FlyingController>("Hero");
    w.tw.frames(10);
    ASSERT_FLOAT_EQ(hero.currentHealth, 100.0f);

    // HealthA and HealthB share one position, so both set the same flag in one step. A flag cannot
    // count to two, so the hero gains 15 once, from 100 to 115. HealthB must be gone too, or it
    // could heal again later.
    takePickup(w, {0.0f, 0.0f, 0.0f}, "HealthA");
    EXPECT_FALSE(w.exists("HealthB")) << "both were entered in the same step";
    w.tw.frames(2);
    EXPECT_FLOAT_EQ(hero.currentHealth, 115.0f);
    EXPECT_FALSE(Increase_Health::increasehealth) << "consumed";

    takePickup(w, {10.0f, 0.0f, 0.0f}, "HealthC");
    w.tw.frames(2);
    EXPECT_FLOAT_EQ(hero.currentHealth, 130.0f);
    // Thirty idle frames show that a consumed flag does not go on healing.
    w.tw.frames(30);
    EXPECT_FLOAT_EQ(hero.currentHealth, 130.0f);
}

}  // namespace
