/*
 * Checks enemy shots, the gun that fires them and a drone's flight height, all against a hero
 * built by one shared function. Scenes are joined from JSON pieces, run for a set time, and judged
 * by the hero's loss of health, by whether the shot still exists or by the drone's height. The
 * speeds, distances and lifetimes are chosen together, so changing one can make a test pass or
 * fail for another reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "MissionWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/character/ThirdPersonMotor.h"
#include "mission/DroneFlight.h"
#include "mission/EnemyBullet.h"
#include "mission/EnemyShooter.h"

using mission_test::MissionWorld;

namespace {

const char* kFloor =
    R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";

// The capsule is 6 high with its centre at 3, so it stands on the floor and reaches from y = 0 to
// 6; shots at height 3 meet its middle. Its radius of 1 puts the front at z - 1.
std::string hero(float z) {
    return R"({"name": "Hero", "tag": "Player", "position": [0, 0, )" + std::to_string(z) + R"(], "components": [
        {"type": "Rigidbody", "mass": 80, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
        {"type": "CapsuleCollider", "radius": 1, "height": 6, "center": [0, 3, 0]},
        {"type": "ThirdPersonMotor", "maxHealth": 100}]})";
}

kits::ThirdPersonMotor& motor(MissionWorld& w) { return w.get<kits::ThirdPersonMotor>("Hero"); }

// A shot fired from the origin along +z at the hero 30 m away.
TEST(EnemyShot, HurtsTheHeroItMeetsAndStopsAtAWall) {
    // The extra text is appended after the last object, so it must be empty or begin with a comma.
    struct Case {
        const char* what;
        std::string extra;  // more objects
        float damage;       // the hero loses
    };
    const Case cases[] = {
        {"in the open", "", 8.0f},
        {"behind a wall", R"(, {"name": "Wall", "position": [0, 3, 15], "components": [
            {"type": "BoxCollider", "size": [10, 6, 1]}]})", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionWorld w(std::string("[") + kFloor + ", " + hero(30) + R"(, {"name": "Shot", "position": [0, 3, 0],
            "components": [{"type": "EnemyBullet", "damage": 8, "lifetime": 3}]})" + c.extra + "]");
        ASSERT_TRUE(w.load());
        w.steps(2);
        const float full = motor(w).currentHealth;
        // At 40 m/s the shot reaches the wall's face at 14.5 m after about 0.36 s, or the hero's
        // front at 29 m after about 0.73 s. The 1.5 s run ends well before the lifetime of 3 s, so
        // a missing shot was spent and did not expire.
        w.get<mission::EnemyBullet>("Shot").velocity = {0.0f, 0.0f, 40.0f};
        w.tw.advance(1.5);
        EXPECT_FLOAT_EQ(motor(w).currentHealth, full - c.damage);
        EXPECT_FALSE(w.exists("Shot")) << "spent on the hero or the wall";
    }
}

TEST(EnemyShot, FliesOnPastARollingHeroAndEndsAfterItsLifetime) {
    MissionWorld w(std::string("[") + kFloor + ", " + hero(30) + R"(, {"name": "Shot", "position": [0, 3, 0],
        "components": [{"type": "EnemyBullet", "damage": 8, "lifetime": 2}]})" "]");
    ASSERT_TRUE(w.load());
    w.steps(2);
    auto& body = motor(w);
    const float full = body.currentHealth;
    auto& shot = w.get<mission::EnemyBullet>("Shot");
    shot.velocity = {0.0f, 0.0f, 40.0f};
    // Rolling while the shot crosses the hero (0.7 to 0.8 s).
    for (int i = 0; i < 60; ++i) {
        // Written again before each step, so the hero is rolling in whichever step the shot
        // crosses. The 60 steps must outlast the crossing but end before the 2 s lifetime, or the
        // check that the shot still exists would fail.
        body.isRolling = true;
        w.steps(1);
    }
    EXPECT_FLOAT_EQ(body.currentHealth, full);
    EXPECT_TRUE(w.exists("Shot")) << "it flies on";
    w.tw.advance(1.5);
    EXPECT_FALSE(w.exists("Shot")) << "gone after its lifetime";
    EXPECT_FLOAT_EQ(body.currentHealth, full);
}

std::string gunner(const std::string& extraFields) {
    // The extra fields land inside the EnemyCharacter object and must begin with a comma if there
    // are any. Its attackDamage is 0, so a loss of health can only come from the gun's shots.
    return R"({"name": "Gunner", "rotation": [0, 0, 0], "components": [
        {"type": "EnemyCharacter", "sightRange": 80, "sightAngle": 360, "attackRange": 30, "attackDamage": 0,
         "loseTargetDistance": 200, "eyeHeight": 4)" + extraFields + R"(}],
        "children": [{"name": "Gun", "components": [
            {"type": "EnemyShooter", "bullet": "Gunner/Gun/Shot", "range": 50, "fireInterval": 1,
             "bulletSpeed": 60, "muzzleHeight": 4, "aimHeight": 3}],
            "children": [{"name": "Shot", "active": false, "components": [
                {"type": "EnemyBullet", "damage": 5, "lifetime": 3}]}]}]})";
}

TEST(EnemyGun, FiresAtTheHeroInRangeEveryIntervalAndNeverOutOfRange) {
    struct Case {
        float heroAt;
        bool hurt;
    };
    // At 70 the hero is within the sight range of 80 but beyond the gun's range of 50, so the
    // second case shows that seeing the hero is not enough to fire.
    for (const Case c : {Case{25.0f, true}, Case{70.0f, false}}) {
        SCOPED_TRACE("hero at " + std::to_string(c.heroAt));
        MissionWorld w(std::string("[") + kFloor + ", " + hero(c.heroAt) + ", " + gunner("") + "]");
        ASSERT_TRUE(w.load());
        w.steps(2);
        const float full = motor(w).currentHealth;
        w.tw.advance(4.0);
        const int shots = w.get<mission::EnemyShooter>("Gunner/Gun").shotsFired();
        if (c.hurt) {
            // One shot a second for 4 seconds gives about four, with one either way for the timing
            // of the first. A loss of more than 10 at 5 per hit takes at least three hits.
            EXPECT_GE(shots, 3);
            EXPECT_LE(shots, 5);
            EXPECT_LT(motor(w).currentHealth, full - 10.0f);
        } else {
            EXPECT_EQ(shots, 0);
            EXPECT_FLOAT_EQ(motor(w).currentHealth, full);
        }
        EXPECT_FALSE(w.shown("Gunner/Gun/Shot")) << "the template stays off";
    }
}

// A drone's body hovers out of reach over a standing hero, comes down to a
// flying one, and drops once the drone is defeated.
TEST(Drone, HoversOverAStandingHeroMeetsAFlyingOneAndDropsWhenDefeated) {
    MissionWorld w(std::string("[") + kFloor + ", " + hero(20) + R"(, {"name": "Drone", "components": [
        {"type": "EnemyCharacter", "sightRange": 90, "sightAngle": 360, "attackRange": 5, "attackDamage": 0,
         "loseTargetDistance": 200, "eyeHeight": 20},
        {"type": "DroneFlight", "body": "Drone/Body", "hoverHeight": 20, "meetHeight": 6, "climbRate": 10,
         "fallRate": 20}],
        "children": [{"name": "Body", "position": [0, 20, 0]}]})" "]");
    ASSERT_TRUE(w.load());
    auto& drone = w.get<mission::DroneFlight>("Drone");
    w.tw.advance(1.0);
    EXPECT_NEAR(drone.height(), 20.0f, 0.01f) << "out of reach over the standing hero";

    // The hero flies, held 30 m up.
    auto& body = *w.at("Hero").getComponent<engine::Rigidbody>();
    // Gravity goes off before the move, or the hero would fall during the run. The body then aims
    // for 30 + 6 = 36; climbing 16 from 20 at a rate of 10 takes 1.6 of the 2 seconds.
    body.useGravity = false;
    w.place("Hero", {0, 30, 20});
    w.tw.advance(2.0);
    EXPECT_NEAR(drone.height(), 36.0f, 0.5f) << "at the flying hero's height";

    // Falling from 36 at a rate of 20 takes 1.8 seconds, inside the 2.5 allowed.
    w.get<mission::EnemyCharacter>("Drone").currentHealth = 0.0f;
    w.tw.advance(2.5);
    EXPECT_NEAR(drone.height(), 0.0f, 0.01f) << "down on the ground";
}

}  // namespace
