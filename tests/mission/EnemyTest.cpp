/*
 * Checks what happens to mission enemies as their health runs out or comes back. Small scenes are
 * built as JSON text, loaded into a MissionWorld and moved on by fixed steps or by frames. Health
 * ties the parts together: the damage zone lowers it, the enemy's own step finds it at 0 or below
 * and books the defeat once in the mission counters and the saved coins, and the remover watches
 * it to delete its own object five seconds later.
 */
#include <gtest/gtest.h>

#include <string>

#include "MissionWorld.h"
#include "kits/ai/AICharacter.h"
#include "mission/EnemyCharacter.h"

using mission::EnemyCharacter;
using mission_test::MissionWorld;

namespace {

std::string enemy(const char* name, const std::string& fields) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "EnemyCharacter")" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

EnemyCharacter& enemyAt(MissionWorld& w, const char* path) { return w.get<EnemyCharacter>(path); }

// --- The defeat bookkeeping --------------------------------------------------

struct DefeatCase {
    const char* name;
    std::string fields;  // of the one enemy
    float health;        // written before the defeat step
    int coins;
};

class Defeat : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(Defeat, IsBookedOnceWithCoinsCountersAndTheDeadMark) {
    const DefeatCase& c = GetParam();
    MissionWorld w("[" + enemy("Enemy", c.fields) + "]");
    ASSERT_TRUE(w.load());
    w.tw.prefs().write("Score", 40);
    // Starting above zero separates the two totals: enemy_kill gains 100 per defeat, 900 + 100 =
    // 1000, while enemyscore becomes 100 times the kill count, 3 * 100 = 300. Neither depends on
    // the enemy's own score, which goes to the coins.
    level::vGameController::kill = 2;  // two enemies already down in this mission
    level::vGameController::enemy_kill = 900;
    EnemyCharacter& e = enemyAt(w, "Enemy");
    w.steps(3);
    ASSERT_EQ(level::vGameController::kill, 2) << "alive: nothing booked";

    e.currentHealth = c.health;
    w.steps(1);
    EXPECT_EQ(level::vGameController::kill, 3);
    EXPECT_EQ(w.tw.prefs().read("Score", 0), 40 + c.coins);
    EXPECT_EQ(level::vGameController::enemy_kill, 1000);
    EXPECT_EQ(level::vGameController::enemyscore, 300);
    EXPECT_TRUE(e.isDead);

    w.tw.advance(2.0);  // a hundred more steps with the health still gone
    EXPECT_EQ(level::vGameController::kill, 3);
    EXPECT_EQ(w.tw.prefs().read("Score", 0), 40 + c.coins);
    EXPECT_EQ(level::vGameController::enemy_kill, 1000);
    EXPECT_EQ(level::vGameController::enemyscore, 300);
    EXPECT_FLOAT_EQ(e.currentHealth, c.health) << "no recovery configured";
    EXPECT_EQ(e.state(), kits::AICharacter::State::Dead);
}

// With 40 coins stored beforehand the balances end at 140, 290 and 110. An enemy without a score
// field pays 100, and health far below 0 is booked just like health at 0.
INSTANTIATE_TEST_SUITE_P(Enemies, Defeat,
                         ::testing::Values(DefeatCase{"DefaultCoinsAtZero", "", 0.0f, 100},
                                           DefeatCase{"OwnCoins", R"("score": 250)", 0.0f, 250},
                                           DefeatCase{"HealthFarBelowZero", R"("score": 70)", -20.0f, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Defeat, AnEmptyStoreReadsAsNoCoins) {
    MissionWorld w("[" + enemy("Enemy", R"("currentHealth": 0)") + "]");
    ASSERT_TRUE(w.load());
    w.steps(1);
    EXPECT_EQ(w.tw.prefs().read("Score", -1), 100);
    EXPECT_EQ(level::vGameController::enemyscore, 100);
}

TEST(Defeat, TwoEnemiesInOneStepCountTwiceAndPayBoth) {
    MissionWorld w("[" + enemy("A", R"("score": 100)") + "," + enemy("B", R"("score": 250)") + "]");
    ASSERT_TRUE(w.load());
    w.tw.prefs().write("Score", 5);
    w.steps(2);
    enemyAt(w, "A").currentHealth = 0.0f;
    enemyAt(w, "B").currentHealth = -1.0f;
    w.steps(1);
    EXPECT_EQ(level::vGameController::kill, 2);
    // Both payments go to the same stored balance within one step, so the second must build on the
    // first: 5 + 100 + 250 = 355.
    EXPECT_EQ(w.tw.prefs().read("Score", 0), 355);
    EXPECT_EQ(level::vGameController::enemy_kill, 200);
    EXPECT_EQ(level::vGameController::enemyscore, 200);
    w.steps(5);
    EXPECT_EQ(level::vGameController::kill, 2);
}

// --- Health recovery while alive -----------------------------------------------

TEST(Recovery, MovesTowardTheMaximumAfterTheDelay) {
    MissionWorld w("[" + enemy("Enemy", R"("maxHealth": 100, "currentHealth": 50, "healthRecovery": 2)") + "]");
    ASSERT_TRUE(w.load());
    EnemyCharacter& e = enemyAt(w, "Enemy");
    w.steps(1);  // the loading frame ran no step
    const float one = e.currentHealth;
    // A step lasts 0.02 s and closes part of the gap to the maximum: a gap of 50 times a rate of 2
    // times 0.02 adds 2, giving 52.
    EXPECT_NEAR(one, 50.0f + 50.0f * 2.0f * 0.02f, 1e-3f);
    // This delay lasts three steps: two leave 0.05 - 0.04 = 0.01, the third uses up the rest and
    // still does not recover, and the fourth raises health again.
    e.currentHealthRecoveryDelay = 0.05f;
    w.steps(2);
    EXPECT_FLOAT_EQ(e.currentHealth, one) << "held while the delay runs";
    EXPECT_NEAR(e.currentHealthRecoveryDelay, 0.01f, 1e-5f);
    w.steps(1);  // the rest of the delay
    EXPECT_FLOAT_EQ(e.currentHealth, one);
    w.steps(1);
    EXPECT_GT(e.currentHealth, one);
    EXPECT_EQ(level::vGameController::kill, 0);
}

TEST(Recovery, GoesOnAfterTheDefeatWithoutBookingItAgain) {
    MissionWorld w("[" + enemy("Enemy", R"("maxHealth": 100, "currentHealth": 0, "healthRecovery": 1)") + "]");
    ASSERT_TRUE(w.load());
    EnemyCharacter& e = enemyAt(w, "Enemy");
    w.steps(1);
    ASSERT_EQ(level::vGameController::kill, 1);
    EXPECT_FLOAT_EQ(e.currentHealth, 0.0f) << "the defeat step does not recover";
    w.steps(1);
    // The first step after the defeat adds 100 * 1 * 0.02 = 2. Health is above 0 from here on, yet
    // the kill count must stay at 1.
    EXPECT_NEAR(e.currentHealth, 2.0f, 1e-4f);
    w.steps(50);
    EXPECT_GT(e.currentHealth, 2.0f);
    EXPECT_EQ(level::vGameController::kill, 1);
    EXPECT_EQ(level::vGameController::enemy_kill, 100);
}

// --- dec_health: the damage zone -----------------------------------------------

// An enemy whose child "HitZone" is a trigger with dec_health, and two
// movers with bodies, away from it: a tagged fist and something else.
std::string damageScene(float health, const char* zoneOn) {
    const std::string zone = R"({"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "dec_health"})";
    const bool onRoot = std::string(zoneOn) == "root";
    // With "root" the zone sits beside EnemyCharacter and the child keeps an empty component list,
    // so dec_health has to find its enemy both on its own object and on a parent.
    return std::string(R"([
        {"name": "Enemy", "components": [{"type": "EnemyCharacter", "maxHealth": 200, "currentHealth": )") +
           std::to_string(health) + "}" + (onRoot ? ", " + zone : "") + R"(],
         "children": [{"name": "HitZone", "components": [)" + (onRoot ? "" : zone) + R"(]}]},
        {"name": "Fist", "tag": "E_Plane", "position": [10, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]},
        {"name": "Other", "position": [-10, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]}])";
}

// Moves `mover` into the zone and back out, a few steps each way.
void hit(MissionWorld& w, const char* mover, float awayX) {
    // The enemy stands at the origin, so this puts the mover inside its zone. The steps let the
    // physics notice the entry, and moving out afterwards is what makes the next call count as a
    // new entry.
    w.place(mover, {0.0f, 0.0f, 0.0f});
    w.steps(3);
    w.place(mover, {awayX, 0.0f, 0.0f});
    w.steps(3);
}

TEST(DamageZone, EachEntryOfATaggedColliderTakesFifty) {
    for (const char* zoneOn : {"child", "root"}) {
        SCOPED_TRACE(std::string("zone on the ") + zoneOn);
        MissionWorld w(damageScene(180.0f, zoneOn));
        ASSERT_TRUE(w.load());
        EnemyCharacter& e = enemyAt(w, "Enemy");
        hit(w, "Fist", 10.0f);
        EXPECT_FLOAT_EQ(e.currentHealth, 130.0f);
        w.place("Fist", {0.0f, 0.0f, 0.0f});
        w.steps(20);  // staying inside is one entry
        EXPECT_FLOAT_EQ(e.currentHealth, 80.0f);
    }
}

TEST(DamageZone, IgnoresCollidersWithOtherTags) {
    MissionWorld w(damageScene(180.0f, "child"));
    ASSERT_TRUE(w.load());
    // The last tag differs from the accepted E_Plane only in case, so the comparison must be
    // case-sensitive.
    for (const char* tag : {"Untagged", "Player", "e_plane"}) {
        SCOPED_TRACE(tag);
        w.at("Other").setTag(tag);
        hit(w, "Other", -10.0f);
        EXPECT_FLOAT_EQ(enemyAt(w, "Enemy").currentHealth, 180.0f);
    }
}

TEST(DamageZone, ThreeHitsOn120LeaveMinus30AndTheDefeatFollowsNextStep) {
    MissionWorld w(damageScene(120.0f, "child"));
    ASSERT_TRUE(w.load());
    EnemyCharacter& e = enemyAt(w, "Enemy");
    hit(w, "Fist", 10.0f);
    hit(w, "Fist", 10.0f);
    ASSERT_FLOAT_EQ(e.currentHealth, 20.0f);
    w.place("Fist", {0.0f, 0.0f, 0.0f});
    int waited = 0;
    // The entry may take more than one step to be noticed, so the loop stops at the first step
    // that finds the health gone. The cap of 5 ends the wait if no hit lands.
    while (e.currentHealth > 0.0f && waited < 5) {
        w.steps(1);
        ++waited;
    }
    ASSERT_FLOAT_EQ(e.currentHealth, -30.0f);
    EXPECT_EQ(level::vGameController::kill, 0) << "the hit lands after the step's health routine";
    w.steps(1);
    EXPECT_EQ(level::vGameController::kill, 1);
    EXPECT_TRUE(e.isDead);
    // The fist has to leave first, or placing it inside again would be no new entry. Health goes
    // on falling after the defeat, -30 - 50 = -80, without a second booking.
    w.place("Fist", {10.0f, 0.0f, 0.0f});
    w.steps(3);
    hit(w, "Fist", 10.0f);  // the zone stays a trigger on the fallen enemy
    EXPECT_FLOAT_EQ(e.currentHealth, -80.0f);
    EXPECT_EQ(level::vGameController::kill, 1);
}

// Enemies on a layer of their own neither touch nor trigger one another, so
// a crowd pressed together costs no contacts; on the default layer they
// reach each other's zones like anything else.
TEST(DamageZone, EnemiesOnALayerOfTheirOwnDoNotReachEachOthersZones) {
    // Tag and overlap are the same in both runs, so the layer alone decides: on 9 the enemy keeps
    // its 200, on the default 0 one entry leaves 150. The layer is written on the zone child as
    // well, where the trigger collider sits.
    for (const int layer : {9, 0}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        const std::string on = R"("layer": )" + std::to_string(layer) + ", ";
        MissionWorld w(R"([{"name": "Enemy", )" + on + R"("components": [{"type": "EnemyCharacter", "maxHealth": 200}],
             "children": [{"name": "HitZone", )" + on + R"("components": [
                 {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "dec_health"}]}]},
            {"name": "Other", "tag": "E_Plane", )" + on + R"("position": [10, 0, 0], "components": [
                {"type": "EnemyCharacter"}, {"type": "Rigidbody", "isKinematic": true},
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]}])");
        ASSERT_TRUE(w.load());
        hit(w, "Other", 10.0f);
        EXPECT_FLOAT_EQ(enemyAt(w, "Enemy").currentHealth, layer == 0 ? 150.0f : 200.0f);
    }
}

// --- destroy_enemy: the remover -------------------------------------------------

TEST(Remover, RemovesTheEnemyFiveSecondsAfterTheFirstFrameWithoutHealth) {
    MissionWorld w(R"([{"name": "Enemy", "components": [{"type": "EnemyCharacter"}, {"type": "destroy_enemy"}]}])");
    ASSERT_TRUE(w.load());
    w.tw.advance(1.0);
    EXPECT_TRUE(w.exists("Enemy"));
    enemyAt(w, "Enemy").currentHealth = 0.0f;
    w.tw.frame();  // the first frame at 0: the removal is asked for 5 s later
    // Five seconds are 300 frames: after 299 the enemy must still exist, and the next frame
    // removes it. Health stays at 0 meanwhile, so a wait that restarted on each such frame would
    // not end.
    w.tw.frames(299);
    ASSERT_TRUE(w.exists("Enemy")) << "later requests do not bring it forward";
    w.tw.frame();
    EXPECT_FALSE(w.exists("Enemy"));
    EXPECT_EQ(level::vGameController::kill, 1);
}

TEST(Remover, KeepsItsFirstRequestWhenHealthComesBackOrGoesLower) {
    MissionWorld w(R"([{"name": "Enemy", "components": [{"type": "EnemyCharacter"}],
                        "children": [{"name": "Body", "components": [{"type": "destroy_enemy"}]}]}])");
    ASSERT_TRUE(w.load());
    EnemyCharacter& e = enemyAt(w, "Enemy");
    e.currentHealth = -5.0f;
    w.tw.frame();
    // The waits add up to 120 + 60 + 119 = 299 frames after the request, whatever health does in
    // between, and one more frame completes the five seconds.
    w.tw.frames(120);
    e.currentHealth = -50.0f;  // another hit on the body
    w.tw.frames(60);
    e.currentHealth = 30.0f;  // and something healed it
    w.tw.frames(119);
    ASSERT_TRUE(w.exists("Enemy/Body"));
    w.tw.frame();
    EXPECT_FALSE(w.exists("Enemy/Body")) << "its own object, found its enemy among the parents";
    EXPECT_TRUE(w.exists("Enemy"));
}

TEST(Remover, LeavesALivingEnemy) {
    MissionWorld w(R"([{"name": "Enemy", "components": [{"type": "EnemyCharacter", "currentHealth": 0.5},
                                                       {"type": "destroy_enemy"}]}])");
    ASSERT_TRUE(w.load());
    // 8 s is beyond the five-second wait, and 0.5 is just above the limit of 0, so an enemy that
    // is nearly down must not start a removal.
    w.tw.advance(8.0);
    EXPECT_TRUE(w.exists("Enemy"));
}

}  // namespace
