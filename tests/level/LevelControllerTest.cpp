/*
 * Runs the mission scene in a simulated world and checks what a player would notice: visible
 * objects, label texts, sounds, stored values, ad requests and scene changes. Tests built on
 * MissionScene write any stored preferences first, then load, since the mission is chosen from the
 * store at load, and then press buttons or set state and advance time. Mission progress lives in
 * static fields of vGameController and level_setting, so a test can force a win or a time-out by
 * writing them and running a frame. Timelines are counted at 60 frames per second, often with one
 * check a frame before an event and one on it. The last test builds its own small world to cover
 * spawning the hero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "ads/BannerAd.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/SystemAddressOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/vehicle/VehicleCamera.h"
#include "level/level_setting.h"

using level::vGameController;
using level_test::MissionScene;
using mission::EnemyCharacter;

namespace {

// Reads the stored string whether or not the object is visible. The component pointer is
// dereferenced unchecked, so the path must name an object that carries a Text.
std::string text(MissionScene& m, const char* path) { return m.at(path).getComponent<engine::Text>()->text; }

// Tests the Image component's own enabled flag, which is separate from the object being shown: the
// joysticks are switched through this flag, while panels are switched as whole objects.
bool imageOn(MissionScene& m, const char* path) { return m.at(path).getComponent<engine::Image>()->enabled(); }

TEST(MissionStart, AnEmptyStoreOpensMissionOneWithCharacterZeroAndNoCoins) {
    MissionScene m;
    m.load();
    EXPECT_TRUE(m.shown("Heroes/Hero0"));
    EXPECT_FALSE(m.shown("Heroes/Hero1"));
    EXPECT_TRUE(m.shown("Levels/Level1"));
    EXPECT_TRUE(m.shown("Canvas/Portraits/Portrait0")) << "with character 0 the first portrait stays";
    EXPECT_EQ(text(m, "Canvas/Score"), "0");
    EXPECT_TRUE(m.shown("Canvas/Instructions"));
    EXPECT_FALSE(m.shown("Canvas/MobileControl"));
    EXPECT_FALSE(m.shown("Canvas/Pause"));
    EXPECT_FALSE(m.shown("Canvas/CarButton"));
    EXPECT_FALSE(imageOn(m, "Canvas/Joy1"));
    EXPECT_FALSE(imageOn(m, "Canvas/Joy2"));
    EXPECT_FALSE(m.at("Music").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(vGameController::time_run);
    EXPECT_EQ(level::level_setting::enemies_count, 3);
    EXPECT_FLOAT_EQ(level::level_setting::missiontime, 90.0f);
    const glm::vec3 hero = m.at("Heroes/Hero0").transform().position();
    EXPECT_NEAR(hero.x, 5.0f, 0.1f) << "placed at the mission's start marker";
    EXPECT_NEAR(hero.z, 5.0f, 0.1f);
    EXPECT_EQ(m.controller().currentPlayer.get(), &m.at("Heroes/Hero0"));
}

TEST(MissionStart, TheStoreChoosesHeroPortraitMissionAndCoins) {
    MissionScene m;
    m.tw.prefs().write("CurrentItemInPlay", 1);
    m.tw.prefs().write("CurrentLevel", 2);
    m.tw.prefs().write("Score", 700);
    m.load();
    EXPECT_TRUE(m.shown("Heroes/Hero1"));
    EXPECT_FALSE(m.shown("Heroes/Hero0"));
    EXPECT_FALSE(m.shown("Canvas/Portraits/Portrait0"));
    EXPECT_TRUE(m.shown("Canvas/Portraits/Portrait1"));
    EXPECT_EQ(m.at("Canvas/HeroButton").getComponent<engine::Image>()->sprite, "portrait_1");
    EXPECT_TRUE(m.shown("Levels/Level2"));
    EXPECT_FALSE(m.shown("Levels/Level1"));
    EXPECT_EQ(text(m, "Canvas/Score"), "700");
    EXPECT_EQ(level::level_setting::enemies_count, 5);
}

TEST(MissionStart, ContinueStartsTheCountdownAndGivesTheControls) {
    MissionScene m;
    m.load();
    ASSERT_TRUE(m.tw.click("Canvas/Instructions/Continue"));
    EXPECT_TRUE(vGameController::time_run);
    EXPECT_FALSE(m.shown("Canvas/Instructions"));
    EXPECT_TRUE(m.shown("Canvas/MobileControl"));
    EXPECT_TRUE(m.shown("Canvas/Pause"));
    EXPECT_TRUE(m.shown("Canvas/CarButton"));
    EXPECT_TRUE(imageOn(m, "Canvas/Joy1"));
    EXPECT_TRUE(m.at("Music").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(text(m, "Canvas/Timer"), "01:30") << "the first frame of the countdown";
    m.tw.advance(1.0);
    // The extra 1/60 s is the frame that already ran with the click, so the expected value is 90 -
    // 1 - 0.0167, about 88.983.
    EXPECT_NEAR(level::level_setting::missiontime, 90.0f - 1.0f - 1.0f / 60.0f, 1e-3f);
}

// Starts mission 2 (five enemies), presses continue and meets the objective.
void winMissionTwo(MissionScene& m) {
    m.tw.prefs().write("CurrentLevel", 2);
    m.tw.prefs().write("Score", 1234);
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    // Mission 2 has five enemies, so five kills meet its objective exactly. The counters are
    // written directly and nothing happens until the next frame compares them; that frame is t = 0
    // for the victory sequence.
    vGameController::kill = 5;
    vGameController::enemyscore = 500;
    m.tw.frame();
}

TEST(Victory, FollowsItsTimelineWithTheAdRequestsAtTheirMoments) {
    MissionScene m;
    winMissionTwo(m);
    // t = 0
    EXPECT_TRUE(vGameController::Mission);
    EXPECT_FALSE(m.shown("Canvas/Pause"));
    EXPECT_FALSE(m.shown("Canvas/MobileControl"));
    EXPECT_FALSE(m.shown("Canvas/Minimap"));
    EXPECT_FALSE(imageOn(m, "Canvas/Joy1"));
    EXPECT_EQ(m.ads().count("ShowInterstitial"), 1);
    // The 500 points of enemyscore appear as the gain, while the score label keeps the stored
    // 1234: the victory itself does not add the gain to it.
    EXPECT_EQ(text(m, "Canvas/Score"), "1234");
    EXPECT_EQ(text(m, "Canvas/Victory/Gain"), "500");
    EXPECT_EQ(vGameController::kill, 0) << "so that the objective does not hold again";
    EXPECT_TRUE(vGameController::time_run) << "the countdown stops only at 1.5 s";

    // 89 frames are 1.483 s, just short of the 1.5 s step, so the completion record must still be
    // absent. The next frame is the 90th and must write it.
    m.tw.frames(89);
    EXPECT_EQ(m.tw.prefs().read("Level2", 0), 0);
    m.tw.frame();  // 1.5 s
    EXPECT_EQ(m.at("WinSound").getComponent<engine::AudioSource>()->playCount(), 1);
    EXPECT_FALSE(vGameController::time_run);
    EXPECT_EQ(m.tw.prefs().read("Level2", 0), 1) << "the completion record";
    EXPECT_TRUE(m.shown("Particles"));
    EXPECT_FALSE(m.shown("Canvas/MissionCompleted"));

    m.tw.frames(120);  // 3.5 s
    EXPECT_TRUE(m.shown("Canvas/MissionCompleted"));
    EXPECT_EQ(m.ads().count("RequestBigBannerAd"), 0);

    // 90 + 120 + 179 = 389 frames, one short of the 390 that make 6.5 s. The victory panel must
    // not appear early.
    m.tw.frames(179);
    EXPECT_FALSE(m.shown("Canvas/Victory"));
    m.tw.frame();  // 6.5 s
    EXPECT_FALSE(m.shown("Canvas/MissionCompleted"));
    EXPECT_TRUE(m.shown("Canvas/Victory"));
    EXPECT_EQ(m.ads().count("RequestBigBannerAd"), 1);
    // Still the single request from t = 0; the later steps of the sequence ask for the big banner
    // and not for another interstitial.
    EXPECT_EQ(m.ads().count("ShowInterstitial"), 1);
}

TEST(Failure, TimeOutFollowsItsTimeline) {
    MissionScene m;
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    // Two separate counters: enemy_kill supplies the number on the failure panel, while kill is
    // the mission's progress and is back at 0 once the sequence has ended.
    vGameController::enemy_kill = 700;
    vGameController::kill = 2;
    // Using up the time by hand replaces 90 s of simulated play; the next frame finds nothing left
    // and starts the failure.
    level::level_setting::missiontime = 0.0f;
    m.tw.frame();  // t = 0
    EXPECT_TRUE(m.controller().failed);
    EXPECT_EQ(text(m, "Canvas/Timer"), "00:00");
    EXPECT_EQ(m.at("FailSound").getComponent<engine::AudioSource>()->playCount(), 1);
    EXPECT_EQ(m.ads().count("ShowInterstitial"), 1);
    EXPECT_TRUE(m.shown("Canvas/MissionFailed"));
    EXPECT_FALSE(m.shown("Canvas/Minimap"));

    m.tw.frames(179);
    EXPECT_TRUE(m.shown("Levels/Level1"));
    m.tw.frame();  // 3 s
    EXPECT_FALSE(m.shown("Canvas/MissionFailed"));
    EXPECT_TRUE(m.shown("Canvas/Failure"));
    EXPECT_EQ(m.ads().count("RequestBigBannerAd"), 1);
    EXPECT_FALSE(m.at("CarCamera").getComponent<kits::VehicleCamera>()->enabled());
    EXPECT_EQ(vGameController::kill, 0);
    EXPECT_EQ(text(m, "Canvas/Failure/Count"), "700");
    EXPECT_FALSE(vGameController::time_run);
    EXPECT_FALSE(m.shown("Levels/Level1")) << "the mission's enemies and pickups go";
    // The remaining time is still used up here, so ten more seconds would expose a failure
    // sequence that started again on every frame.
    m.tw.advance(10.0);
    EXPECT_EQ(m.at("FailSound").getComponent<engine::AudioSource>()->playCount(), 1) << "once per scene";
}

TEST(Pause, StretchesARunningSequenceAndTheCountdownUntilResume) {
    MissionScene m;
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    // Far more damage than the hero's health, so a single hit kills. This enters the failure
    // sequence by death instead of by time-out, with the countdown still running.
    m.at("Heroes/Hero0").getComponent<kits::ThirdPersonController>()->takeDamage(10000.0f);
    m.tw.frames(30);
    ASSERT_TRUE(m.shown("Canvas/MissionFailed"));
    const float countdown = level::level_setting::missiontime;
    ASSERT_TRUE(m.tw.click("Canvas/Pause"));
    EXPECT_DOUBLE_EQ(m.tw->timeScale(), vGameController::kPausedTimeScale);
    EXPECT_TRUE(m.shown("Canvas/PauseMenu"));
    // This request comes from the pause, because the failure sequence asks for its banner only at
    // 3 s and has run for about half a second.
    EXPECT_EQ(m.ads().count("RequestBigBannerAd"), 1);
    m.tw.advance(60.0);
    EXPECT_TRUE(m.shown("Canvas/MissionFailed")) << "a minute of pause is 0.6 ms of game time";
    EXPECT_FALSE(m.shown("Canvas/Failure"));
    // The tolerance of 0.02 s leaves room for one frame at full speed, 1/60 s or about 0.0167 s,
    // around the click that pauses.
    EXPECT_NEAR(level::level_setting::missiontime, countdown, 0.02f);

    ASSERT_TRUE(m.tw.click("Canvas/PauseMenu/Resume"));
    EXPECT_DOUBLE_EQ(m.tw->timeScale(), 1.0);
    EXPECT_EQ(m.ads().count("HideBigBanner"), 1);
    EXPECT_EQ(m.ads().count("ShowInterstitial"), 2);
    EXPECT_FALSE(m.shown("Canvas/PauseMenu"));
    // The sequence had run 0.5 s before the pause, so 2.6 s more brings it to about 3.1 s, past
    // the 3 s at which the failure panel replaces the message. Had the sequence restarted on
    // resume, the panel would not be there yet.
    m.tw.advance(2.6);
    EXPECT_TRUE(m.shown("Canvas/Failure")) << "the sequence went on where it was";
    // The countdown stops when the sequence reaches 3 s, so about 2.5 s of the 2.6 s are taken
    // off. The bound of 2 s stays clear of that edge.
    EXPECT_LT(level::level_setting::missiontime, countdown - 2.0f);
}

TEST(Pause, NextLevelLeavesTheTimeScaleWhileTheOtherWaysOutResetIt) {
    struct Case {
        const char* button;
        double scaleAfter;
        const char* sceneAfter;
    };
    // Each row gives the button, the time scale right after the click and the scene one frame
    // later. Resume and Exit stay in the mission scene; Next alone carries the paused scale into
    // the scene it loads.
    const Case cases[] = {
        {"Canvas/Victory/Next", vGameController::kPausedTimeScale, "Loading_Levels"},
        {"Canvas/PauseMenu/Restart", 1.0, "Loading"},
        {"Canvas/PauseMenu/Home", 1.0, "Loading_mm"},
        {"Canvas/PauseMenu/Resume", 1.0, "Mission"},
        {"Canvas/PauseMenu/Exit", 1.0, "Mission"},
    };
    for (const Case& c : cases) {
        MissionScene m;
        m.load();
        m.tw.click("Canvas/Instructions/Continue");
        m.tw.click("Canvas/Pause");
        // The victory panel is opened by hand so that its Next button can be pressed while the
        // game is paused, without playing through a win.
        m.at("Canvas/Victory").setActive(true);
        ASSERT_TRUE(m.tw.click(c.button)) << c.button;
        EXPECT_DOUBLE_EQ(m.tw->timeScale(), c.scaleAfter) << c.button;
        // The scale is checked straight after the click, but a scene change needs a frame to take
        // effect before the active scene's name can be compared.
        m.tw.frame();
        EXPECT_EQ(m.tw->activeSceneName(), c.sceneAfter) << c.button;
    }
}

// With no CurrentLevel in the store the scene opens mission one, yet the completion record is
// keyed by the stored number, which reads as 0. The default of -1 in the last check tells a
// missing Level1 record from one holding 0. Continue is not pressed, so this also shows that a win
// does not depend on the countdown running.
TEST(Victory, RecordsLevelZeroWhenNoMissionWasChosen) {
    MissionScene m;
    m.load();
    vGameController::key = true;
    vGameController::kill = 3;
    m.tw.advance(1.6);
    EXPECT_EQ(m.tw.prefs().read("Level0", 0), 1);
    EXPECT_EQ(m.tw.prefs().read("Level1", -1), -1);
}

TEST(Victory, ShowsOneHundredPerEnemyOfThisMissionWhateverTheirCoins) {
    MissionScene m;
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    vGameController::key = true;
    for (const char* name : {"Brute", "Thug", "Scout"})
        m.at((std::string("Levels/Level1/Enemies/") + name).c_str()).getComponent<EnemyCharacter>()->currentHealth = 0;
    // Zero health is noticed by the enemies as frames run, so a few frames are given for the
    // deaths to be counted and the objective to be met. Three enemies at 100 each make the gain of
    // 300, while the score starts at 0 and receives their coins, 295 together.
    m.tw.advance(0.1);
    EXPECT_TRUE(vGameController::Mission);
    EXPECT_EQ(text(m, "Canvas/Victory/Gain"), "300");
    EXPECT_EQ(text(m, "Canvas/Score"), "295") << "the coins are the enemies' own";
}

TEST(Failure, ShowsOneHundredPerEnemyDefeatedSinceTheAppStarted) {
    MissionScene m;
    m.load();
    // The failure count comes from a static total that outlives the scene: one enemy per round
    // gives 100, then 200 after the reload. The objects are looked up by path again in each round
    // instead of being held across ResetScene.
    for (int round = 1; round <= 2; ++round) {
        m.tw.click("Canvas/Instructions/Continue");
        m.at("Levels/Level1/Enemies/Brute").getComponent<EnemyCharacter>()->currentHealth = 0;
        m.tw.advance(0.1);
        level::level_setting::missiontime = 0.0f;
        m.tw.advance(3.1);
        EXPECT_EQ(text(m, "Canvas/Failure/Count"), std::to_string(100 * round)) << "round " << round;
        m.controller().ResetScene();
        m.tw.frame();
    }
}

TEST(Objectives, MissionEightNeedsTheKey) {
    MissionScene m;
    m.tw.prefs().write("CurrentLevel", 8);
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    vGameController::kill = 2;
    // Ten frames rather than one, to show that the win is really withheld and not merely a frame
    // late.
    m.tw.frames(10);
    EXPECT_FALSE(vGameController::Mission);
    vGameController::key = true;
    m.tw.frame();
    EXPECT_TRUE(vGameController::Mission);
}

TEST(Objectives, CountsThatJumpPastTheTargetDoNotWin) {
    MissionScene m;
    m.tw.prefs().write("CurrentLevel", 2);
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    vGameController::kill = 4;
    m.tw.frame();
    // The objective is met by an exact match with five. Going from 4 to 6 between two frames means
    // no frame ever sees 5, so the mission stays open.
    vGameController::kill = 6;
    m.tw.advance(5.0);
    EXPECT_FALSE(vGameController::Mission);
}

TEST(Objectives, AMissionBeyondTwentyEndsOnlyByTimeOut) {
    MissionScene m;
    m.tw.prefs().write("CurrentLevel", 21);
    m.load();
    m.tw.click("Canvas/Instructions/Continue");
    // There is no objective for mission 21, so even a kill count equal to the current enemy count
    // must not win.
    vGameController::kill = level::level_setting::enemies_count;
    m.tw.advance(29.0);
    EXPECT_FALSE(vGameController::Mission);
    EXPECT_FALSE(m.controller().failed);
    // The two advances place the time limit between 29 s and about 30.5 s after Continue.
    m.tw.advance(1.5);
    EXPECT_TRUE(m.controller().failed) << "the time left by the last mission ran out";
}

TEST(Failure, TheHerosDeathStartsItEvenDuringAVictory) {
    MissionScene m;
    winMissionTwo(m);
    auto* hero = m.at("Heroes/Hero0").getComponent<kits::ThirdPersonController>();
    hero->takeDamage(10000.0f);
    // Half a second is well inside the victory's 6.5 s, so both sequences are under way together
    // and both flags hold.
    m.tw.advance(0.5);
    EXPECT_TRUE(m.controller().failed);
    EXPECT_TRUE(m.shown("Canvas/MissionFailed"));
    EXPECT_TRUE(vGameController::Mission) << "the victory goes on beside it";
}

TEST(Hud, TheHealthBarShowsHealthOverOneHundred) {
    MissionScene m;
    m.load();
    auto* hero = m.at("Heroes/Hero0").getComponent<kits::ThirdPersonController>();
    auto* bar = m.at("Canvas/HealthBar").getComponent<engine::Image>();
    // The fill is health / 100 limited to the range 0 to 1: 50 gives 0.5, and 150 gives 1 rather
    // than 1.5.
    for (auto [health, fill] : {std::pair{150.0f, 1.0f}, {50.0f, 0.5f}}) {
        hero->currentHealth = health;
        m.tw.frame();
        EXPECT_FLOAT_EQ(bar->fillAmount, fill) << "health " << health;
    }
    // At 0 the hero dies in the same frame and the bar is left alone, so the
    // empty end of the scale is checked on the rule itself.
    for (auto [health, fill] : {std::pair{0.0f, 0.0f}, {-20.0f, 0.0f}, {100.0f, 1.0f}, {250.0f, 1.0f}})
        EXPECT_FLOAT_EQ(vGameController::healthBarFill(health), fill) << "health " << health;
}

TEST(Hud, TheMusicFollowsTheVolumeSlider) {
    MissionScene m;
    m.load();
    m.tw.frame();
    // The 0.4 is the slider's value in the fixture's scene, and the frame before it lets the
    // controller copy that value to the music.
    EXPECT_FLOAT_EQ(m.at("Music").getComponent<engine::AudioSource>()->volume, 0.4f);
}

TEST(Timer, TextOfTheRemainingTime) {
    // Fractions are cut off, not rounded: 125.7 becomes 125 s, or 2 min 5 s. Negative time reads
    // as zero. The hours field appears from one hour on, as 3725 = 3600 + 2 * 60 + 5 shows, and
    // may grow past two digits: 360000 / 3600 = 100.
    const std::pair<float, const char*> cases[] = {
        {125.7f, "02:05"}, {60.0f, "01:00"},       {59.5f, "00:59"},       {0.4f, "00:00"},
        {0.0f, "00:00"},   {-3.0f, "00:00"},       {3725.0f, "01:02:05"},  {36000.0f, "10:00:00"},
        {360000.0f, "100:00:00"},
    };
    for (auto [seconds, expected] : cases) EXPECT_EQ(vGameController::formatRemainingTime(seconds), expected) << seconds;
    // Two digits are a minimum width, so 9 is padded and 123 is left whole.
    for (auto [value, expected] : {std::pair{0u, "00"}, {9u, "09"}, {10u, "10"}, {123u, "123"}})
        EXPECT_EQ(vGameController::doubleDigitFormat(value), expected);
}

TEST(Buttons, RateNowOpensTheStorePageAndLeavesForTheMainMenu) {
    MissionScene m;
    m.load();
    m.at("Canvas/Failure").setActive(true);
    ASSERT_TRUE(m.tw.click("Canvas/Failure/Rate"));
    // The cast is unchecked and relies on the test world having been set up with the recording
    // opener, which keeps the addresses instead of opening them.
    auto& opener = static_cast<engine::RecordingAddressOpener&>(m.tw->addressOpener());
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(engine::isOpenableAddress(opener.opened.front()));
    EXPECT_NE(opener.opened.front().find("details?id="), std::string::npos);
    EXPECT_FALSE(ads::BannerAd::showBanner);
    EXPECT_EQ(m.ads().count("HideBigBanner"), 1);
    m.tw.frame();
    EXPECT_EQ(m.tw->activeSceneName(), "Loading_mm");
}

TEST(Buttons, ResetSceneRestartsTheMissionWithoutAds) {
    MissionScene m;
    m.load();
    ASSERT_TRUE(m.tw.click("Canvas/Instructions/Continue"));
    m.at("Canvas/PauseMenu").setActive(true);
    ASSERT_TRUE(m.tw.click("Canvas/PauseMenu/Reset"));
    m.tw.frame();
    EXPECT_EQ(m.tw->activeSceneName(), "Mission");
    EXPECT_TRUE(m.shown("Canvas/Instructions")) << "back at the start of the mission";
    // The whole journal must be empty, so neither Continue nor the reset may have asked for any
    // ad.
    EXPECT_EQ(m.ads().entries().size(), 0u);
}

TEST(AdRequests, AMissingAdObjectSkipsTheRequestWithAWarningAndTheSequenceGoesOn) {
    MissionScene m;
    winMissionTwo(m);
    // The interstitial at t = 0 has already been requested when the ad objects go. The banner
    // request at 6.5 s is the one that finds its target missing, and 7 s of time covers it.
    m.tw->destroy(m.at("AdsManager"));
    m.tw->destroy(m.at("BigBannerAd"));
    m.tw.advance(7.0);
    EXPECT_TRUE(m.shown("Canvas/Victory"));
    EXPECT_TRUE(m.tw.log().contains("Ads: [BigBannerAd] not found; RequestBigBannerAd skipped"));
}

}  // namespace

namespace {

TEST(Spawn, ASceneWithoutAHeroMakesOneFromTheTemplateAtTheSpawnPoint) {
    // The OnReloadGame event is wired to an ad request so that the ad journal can serve as proof
    // that it was raised.
    test_support::TestWorld tw{engine::InlineScenes()
                                   .scene("Mission", R"({"objects": [
        {"name": "BigBannerAd", "components": [{"type": "BigBannerAd"}]},
        {"name": "Spawn", "position": [7, 2, -3], "rotation": [0, 180, 0]},
        {"name": "Controller", "components": [{"type": "vGameController",
            "playerTemplate": {"prefab": "hero"}, "spawnPoint": "Spawn",
            "OnReloadGame": [{"target": "BigBannerAd", "component": "BigBannerAd", "method": "RequestBigBannerAd"}]}]}
    ]})")
                                   .prefab("hero", R"({"name": "Hero", "tag": "Player", "components": [
        {"type": "Rigidbody", "mass": 80}, {"type": "CapsuleCollider"}, {"type": "ThirdPersonController"}]})")};
    // The game's types must be registered before the load, because the scene and the prefab name
    // their components by type.
    game::registerGameTypes(tw->types());
    tw.load("Mission");
    auto& controller = *tw->find("Controller")->getComponent<level::vGameController>();
    ASSERT_TRUE(controller.currentPlayer);
    EXPECT_NEAR(controller.currentPlayer->transform().position().x, 7.0f, 1e-3f);
    EXPECT_NEAR(controller.currentPlayer->transform().eulerAngles().y, 180.0f, 1e-2f);
    ASSERT_TRUE(controller.currentController);
    EXPECT_EQ(ads::AdRequestJournal::of(tw.world()).count("RequestBigBannerAd"), 1) << "OnReloadGame was raised";

    // The template is instantiated while the scene starts, so its death handler has to be attached
    // at run time; a lethal hit shows that it was.
    controller.currentController->takeDamage(10000.0f);
    tw.advance(0.1);
    EXPECT_TRUE(controller.failed) << "the spawned hero's death is bound";
}

}  // namespace
