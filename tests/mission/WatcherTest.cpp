/*
 * Checks components that wait for something to happen and then act: a second enemy that follows a
 * destroyed target, a prison door that opens at a kill count, and two button handlers that finish
 * a mission or continue the story. The tests set the watched state, run frames and look at what
 * was shown, hidden, played or saved. Frame boundaries matter throughout, because a count that
 * changes twice within a frame, a destroyed object or a requested scene load is seen only at a
 * later point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionWorld.h"
#include "engine/animation/Animator.h"
#include "mission/EnemyCharacter.h"
#include "mission/Second_On.h"
#include "mission/door_check.h"
#include "mission/missionComplete.h"
#include "mission/story_can_enem_contr.h"

using mission::EnemyCharacter;
using mission_test::MissionWorld;

namespace {

// --- Second_On ------------------------------------------------------------------

std::string watcherScene(const char* target) {
    // The target is inserted as a raw JSON value, so an object name must bring its own quotation
    // marks, while null goes in without them.
    return std::string(R"([
        {"name": "Boss"},
        {"name": "Second", "active": false},
        {"name": "Watcher", "components": [{"type": "MinimapMarker", "target": )") +
           target + R"(}, {"type": "Second_On", "Second_Enemy": "Second"}]}])";
}

TEST(SecondEnemy, ComesOnceWhenTheMarkedTargetIsDestroyed) {
    MissionWorld w(watcherScene(R"("Boss")"));
    ASSERT_TRUE(w.load());
    w.at("Boss").setActive(false);  // hidden is not gone
    w.tw.frames(10);
    EXPECT_FALSE(w.shown("Second"));
    EXPECT_FALSE(w.get<mission::Second_On>("Watcher").hogya);

    w.tw->destroy(w.at("Boss"));
    // The first frame carries out the destruction and the second gives the watcher a frame in
    // which the target is gone.
    w.tw.frame();  // destroyed at the end of this frame
    w.tw.frame();
    EXPECT_TRUE(w.shown("Second"));
    EXPECT_TRUE(w.get<mission::Second_On>("Watcher").hogya);

    // Hidden by hand so that a watcher that kept acting on the missing target would show it again.
    w.at("Second").setActive(false);
    w.tw.frames(10);
    EXPECT_FALSE(w.shown("Second")) << "at most once per scene";
}

TEST(SecondEnemy, ComesAtOnceWhenTheMarkerHasNoTarget) {
    MissionWorld w(watcherScene("null"));
    ASSERT_TRUE(w.load());
    // No frame is run after the load, so the second enemy must already have come by the time the
    // load returns.
    EXPECT_TRUE(w.shown("Second"));
}

// --- door_check -------------------------------------------------------------------

const char* kPrisonScene = R"([
    {"name": "Cage"},
    {"name": "Prisoner", "components": [{"type": "Animator", "controller": {
        "states": [{"name": "Sad"}, {"name": "Victory11"}], "default": "Sad"}}]},
    {"name": "Door", "components": [{"type": "door_check", "prisoner": "Prisoner", "Cage": "Cage"}]}])";

// Each entry is written to the class-wide count just before one frame, so it is exactly what that
// frame finds.
struct DoorCase {
    const char* name;
    std::vector<int> killsPerFrame;  // kill as the door's frames see it
    bool opens;
};

class PrisonDoor : public ::testing::TestWithParam<DoorCase> {};

// The door asks for exactly 4, not for 4 or more. The counts 0, 3, 5 skip it and leave the door
// shut, while 3, 4, 5, 6 open it in the second frame and it stays open afterwards.
TEST_P(PrisonDoor, OpensOnlyWhenAFrameSeesExactlyFourDefeats) {
    MissionWorld w(kPrisonScene);
    ASSERT_TRUE(w.load());
    for (const int kills : GetParam().killsPerFrame) {
        level::vGameController::kill = kills;
        w.tw.frame();
    }
    // The last count stays in place for three more frames, which also lets the prisoner's
    // animation change before it is read.
    w.tw.frames(3);
    auto& door = w.get<mission::door_check>("Door");
    auto& prisoner = w.get<engine::Animator>("Prisoner");
    EXPECT_EQ(door.ok, GetParam().opens);
    EXPECT_EQ(w.shown("Cage"), !GetParam().opens);
    EXPECT_EQ(prisoner.currentStateName(), GetParam().opens ? "Victory11" : "Sad");
}

INSTANTIATE_TEST_SUITE_P(Counts, PrisonDoor,
                         ::testing::Values(DoorCase{"OneByOne", {0, 1, 2, 3, 4}, true},
                                           DoorCase{"FourAtOnce", {0, 4}, true},
                                           DoorCase{"PastFourAndOn", {3, 4, 5, 6}, true},
                                           DoorCase{"ThreeToFive", {0, 3, 5}, false},
                                           DoorCase{"ResetBeforeFour", {2, 3, 0, 1}, false},
                                           DoorCase{"Three", {3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrisonDoor, OpensOnceThoughTheCountComesBackToFour) {
    MissionWorld w(kPrisonScene);
    ASSERT_TRUE(w.load());
    level::vGameController::kill = 4;
    w.tw.frame();
    ASSERT_TRUE(w.get<mission::door_check>("Door").ok);
    // Cage and animation are put back by hand, and the count goes through 0 to 4 again. A door
    // that opened twice would hide the cage and play Victory11 once more.
    w.at("Cage").setActive(true);
    w.get<engine::Animator>("Prisoner").play("Sad");
    level::vGameController::kill = 0;
    w.tw.frame();
    level::vGameController::kill = 4;
    w.tw.frames(3);
    EXPECT_TRUE(w.shown("Cage"));
    EXPECT_EQ(w.get<engine::Animator>("Prisoner").currentStateName(), "Sad");
}

TEST(PrisonDoor, FourthAndFifthEnemyFallingInOneFrameKeepItShut) {
    std::string scene = kPrisonScene;
    // Takes off the closing bracket so that five enemies can be appended, and it is put back after
    // the loop. This relies on the bracket being the last character of kPrisonScene.
    scene.pop_back();
    for (int i = 0; i < 5; ++i)
        scene += R"(, {"name": "E)" + std::to_string(i) + R"(", "components": [{"type": "EnemyCharacter"}]})";
    scene += "]";
    MissionWorld w(scene);
    ASSERT_TRUE(w.load());
    // One defeat per frame of a single step brings the count to 3, the last value the door sees
    // before the jump.
    for (int i = 0; i < 3; ++i) {
        w.get<EnemyCharacter>("E" + std::to_string(i)).currentHealth = 0.0f;
        w.tw->frame(engine::Time::fixedDeltaTime);
    }
    ASSERT_EQ(level::vGameController::kill, 3);
    // One frame of two steps: the fourth falls in the first, the fifth in the second.
    w.get<EnemyCharacter>("E3").currentHealth = 0.0f;
    w.get<EnemyCharacter>("E4").currentHealth = 0.0f;
    // Both remaining enemies are counted within this one frame, so the count goes from 3 to 5 and
    // no frame of the door finds a 4.
    w.tw->frame(2 * engine::Time::fixedDeltaTime);
    ASSERT_EQ(level::vGameController::kill, 5);
    w.tw.frames(5);
    EXPECT_FALSE(w.get<mission::door_check>("Door").ok);
    EXPECT_TRUE(w.shown("Cage"));
}

// --- missionComplete ----------------------------------------------------------------

const char* kCompleteScene = R"([
    {"name": "Done", "components": [
        {"type": "missionComplete"},
        {"type": "Button", "onClick": [{"target": "Done", "component": "missionComplete", "method": "LevelComplete"}]}]}])";

TEST(MissionComplete, RecordsTheCurrentMissionAndLeavesForTheStartUpScene) {
    MissionWorld w(kCompleteScene);
    // The level number becomes part of the key: a CurrentLevel of 7 makes the click write 1 under
    // Level7. CurrentLevel and Score themselves must come out unchanged.
    w.tw.prefs().write("CurrentLevel", 7);
    w.tw.prefs().write("Score", 300);
    ASSERT_TRUE(w.load());
    // A count of 1 shows that the button completes the mission without regard to the number of
    // defeats.
    level::vGameController::kill = 1;  // the objective is not met
    ASSERT_TRUE(w.tw.click("Done"));
    EXPECT_EQ(w.tw.prefs().read("Level7", 0), 1);
    EXPECT_EQ(w.tw.prefs().read("CurrentLevel", 0), 7);
    EXPECT_EQ(w.tw.prefs().read("Score", 0), 300);
    EXPECT_EQ(w.tw->activeSceneName(), "Main") << "the load takes effect next frame";
    w.tw.frame();
    EXPECT_EQ(w.tw->activeSceneName(), "Start");
    EXPECT_EQ(w.tw.log().count(engine::LogLevel::Error), 0);
}

// With nothing saved the current level is taken as 0, so the record goes to Level0 and not to
// Level1.
TEST(MissionComplete, WithoutACurrentLevelRecordsLevelZero) {
    MissionWorld w(kCompleteScene);
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(w.tw.click("Done"));
    w.tw.frame();
    EXPECT_EQ(w.tw.prefs().read("Level0", 0), 1);
    EXPECT_EQ(w.tw.prefs().read("Level1", 0), 0);
    EXPECT_EQ(w.tw->activeSceneName(), "Start");
}

// --- story_can_enem_contr -------------------------------------------------------------

TEST(StoryContinue, SceneStartClearsTheFlagsAndContinueSetsThemAndHidesThePanel) {
    // Controls stands outside Story, so the component that handles the click is not on the panel
    // it hides.
    MissionWorld w(R"([
        {"name": "Story", "children": [
            {"name": "Continue", "components": [{"type": "Button", "onClick": [
                {"target": "Controls", "component": "story_can_enem_contr", "method": "story_continue"}]}]}]},
        {"name": "Controls", "components": [{"type": "story_can_enem_contr", "story_canvas": "Story"}]}])");
    // What an earlier scene of the run left.
    mission::story_can_enem_contr::active_enemies = true;
    // Both flags are set after the world is built, because its constructor clears them. Set any
    // earlier they would be false before the load, and the checks after it would prove nothing
    // about the scene start.
    mission::story_can_enem_contr::continuehogya = true;
    ASSERT_TRUE(w.load());
    EXPECT_FALSE(mission::story_can_enem_contr::active_enemies);
    EXPECT_FALSE(mission::story_can_enem_contr::continuehogya);
    EXPECT_TRUE(w.shown("Story"));

    ASSERT_TRUE(w.tw.click("Story/Continue"));
    EXPECT_FALSE(w.shown("Story"));
    EXPECT_TRUE(mission::story_can_enem_contr::active_enemies);
    EXPECT_TRUE(mission::story_can_enem_contr::continuehogya);
    w.tw.frames(5);
    EXPECT_TRUE(mission::story_can_enem_contr::active_enemies) << "only a scene start clears them";
}

}  // namespace
