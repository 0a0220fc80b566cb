/*
 * Runs the mission fixture through its waiting, fighting and ending phases and checks who may act
 * in each. The tests steer the mission through the controller's static flags and counters, then
 * advance the clock and look at the hero's health, the guard's held() state and the visible
 * panels. Those statics have to be set after load() and before the time is advanced, since it is
 * the frames in between that react to them.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "kits/character/ThirdPersonController.h"
#include "level/level_setting.h"

using level::vGameController;
using level_test::MissionScene;
using mission::EnemyCharacter;

namespace {

// An enemy of mission 1 right beside the hero, seeing all round.
EnemyCharacter& guardBesideTheHero(MissionScene& m) {
    engine::GameObject& hero = m.at("Heroes/Hero0");
    engine::GameObject& guard = m.tw->createObject("Guard", &m.at("Levels/Level1/Enemies"));
    // Two units along x from the hero. With the sight angle of 360 degrees set below, it does not
    // matter which way the guard faces.
    guard.transform().setPosition(hero.transform().position() + glm::vec3(2, 0, 0));
    auto& enemy = guard.addComponent<EnemyCharacter>();
    enemy.sightAngle = 360.0f;
    enemy.attackCooldown = 0.5f;
    return enemy;
}

float heroHealth(MissionScene& m) { return m.at("Heroes/Hero0").getComponent<kits::ThirdPersonController>()->currentHealth; }

TEST(WaitingMission, EnemiesHoldOnTheInstructionPanelAndWhileAStoryHoldsTheCountdown) {
    MissionScene m;
    m.load();
    EnemyCharacter& guard = guardBesideTheHero(m);
    const float full = heroHealth(m);

    // Two minutes are far longer than the one second that is enough for a hit once the countdown
    // runs, so unchanged health here means the guard is held and not merely slow.
    m.tw.advance(120.0);
    EXPECT_FLOAT_EQ(heroHealth(m), full) << "a player reading the instructions is not attacked";
    EXPECT_TRUE(guard.held());
    EXPECT_EQ(guard.state(), kits::AICharacter::State::Idle);
    EXPECT_FALSE(m.controller().failed);
    EXPECT_TRUE(m.shown("Canvas/Instructions"));

    ASSERT_TRUE(m.tw.click("Canvas/Instructions/Continue"));
    m.tw.advance(1.0);
    EXPECT_FALSE(guard.held());
    const float hit = heroHealth(m);
    EXPECT_LT(hit, full) << "the fight starts with the countdown";

    vGameController::time_run = false;  // as a story interlude does
    m.tw.advance(5.0);
    EXPECT_TRUE(guard.held());
    // At least, not equal: the check rules out further damage but lets the health rise during the
    // pause.
    EXPECT_GE(heroHealth(m), hit);
    // Read at the end of the hold, so that the lower value expected below can only come from the
    // countdown running again.
    const float missionTime = level::level_setting::missiontime;

    vGameController::time_run = true;  // the story's enemies come in
    m.tw.advance(1.0);
    EXPECT_FALSE(guard.held());
    EXPECT_LT(heroHealth(m), hit);
    EXPECT_LT(level::level_setting::missiontime, missionTime);
}

TEST(WaitingMission, AWonMissionStopsTheCountdownButNotTheEnemies) {
    MissionScene m;
    m.load();
    ASSERT_TRUE(m.tw.click("Canvas/Instructions/Continue"));
    EnemyCharacter& guard = guardBesideTheHero(m);
    vGameController::key = true;
    // With the key taken and the kill count equal to the number of enemies, the mission counts as
    // won without a fight.
    vGameController::kill = level::level_setting::enemies_count;
    m.tw.advance(2.0);
    ASSERT_TRUE(vGameController::Mission);
    // The countdown flag is off here just as in a story interlude, yet the guard is not held. The
    // hold therefore cannot depend on time_run alone.
    ASSERT_FALSE(vGameController::time_run);
    EXPECT_FALSE(guard.held());
}

// Whatever was up when an end screen comes, or opens after it, stays hidden.
TEST(EndScreens, NoOtherPanelShowsThroughThem) {
    const char* panels[] = {"Canvas/Instructions", "Canvas/PauseMenu", "Canvas/Story", "Canvas/MissionCompleted",
                            "Canvas/MissionFailed", "Canvas/Pause"};
    struct Case {
        const char* what;
        bool victory;
        const char* screen;
        const char* other;
    };
    const Case cases[] = {
        {"victory", true, "Canvas/Victory", "Canvas/Failure"},
        {"the hero's death", false, "Canvas/Failure", "Canvas/Victory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionScene m;
        m.load();
        // Two panels are opened on purpose, so that the end screen has something to clear away
        // when it comes.
        m.at("Canvas/Story").setActive(true);
        m.at("Canvas/PauseMenu").setActive(true);
        if (c.victory) {
            vGameController::key = true;
            vGameController::kill = level::level_setting::enemies_count;
        } else {
            m.at("Heroes/Hero0").getComponent<kits::ThirdPersonController>()->takeDamage(10000.0f);
        }
        m.tw.advance(7.0);
        ASSERT_TRUE(m.shown(c.screen));
        EXPECT_FALSE(m.shown(c.other));
        for (const char* panel : panels) EXPECT_FALSE(m.shown(panel)) << panel;

        // Second half of the check: with the end screen already up, a pause, a story and the
        // opposite end screen are all tried at once, and a single frame must undo them.
        m.controller().pause();
        m.at("Canvas/Story").setActive(true);
        m.at(c.other).setActive(true);
        m.tw.frame();
        EXPECT_EQ(m.tw->timeScale(), 1.0) << "not left paused without the pause menu";
        EXPECT_TRUE(m.shown(c.screen));
        EXPECT_FALSE(m.shown(c.other));
        for (const char* panel : panels) EXPECT_FALSE(m.shown(panel)) << panel;
    }
}

TEST(EndScreens, ADeathDuringAVictoryLeavesOneScreen) {
    MissionScene m;
    m.load();
    ASSERT_TRUE(m.tw.click("Canvas/Instructions/Continue"));
    vGameController::key = true;
    vGameController::kill = level::level_setting::enemies_count;
    m.tw.advance(0.5);
    m.at("Heroes/Hero0").getComponent<kits::ThirdPersonController>()->takeDamage(10000.0f);
    // This point is 4 s after the win was set up and 3.5 s after the death.
    m.tw.advance(3.5);
    EXPECT_TRUE(m.shown("Canvas/Failure"));
    m.tw.advance(3.0);
    // Comparing the two flags for inequality demands exactly one screen: both showing fails, and
    // so does neither.
    EXPECT_NE(m.shown("Canvas/Failure"), m.shown("Canvas/Victory"));
}

}  // namespace
