#include <gtest/gtest.h>

#include "AutoplayFixture.h"
#include "engine/ui/Image.h"
#include "kits/character/ThirdPersonController.h"
// After the controller: the kit's input header uses it.
#include "hero/FlyingInput.h"
#include "level/vGameController.h"

using autoplay_test::AutoplayRun;
using autoplay_test::countStarting;
using game::MissionReporter;

namespace {

AutoplayRun fixtureRun(int mission) {
    return AutoplayRun("Mission", autoplay_test::readText(AUTOPLAY_CONTENT_DIR "/scenes/Mission.json"), mission);
}

// Mission 1 needs the key, which lies behind a wall: only a path around it
// reaches it.
TEST(Autoplay, WinsTheKeyMissionAndIsPaidForEveryDefeat) {
    AutoplayRun run = fixtureRun(1);
    ASSERT_TRUE(run.load());
    const auto* bot = run.tw->system<game::AutoplayBot>();
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->goal(), game::AutoplayBot::Goal::Briefing);
    run.tw.frame();
    EXPECT_EQ(bot->goal(), game::AutoplayBot::Goal::Key) << "the key before the enemies";
    EXPECT_EQ(bot->target(), run.tw->find("Levels/Level1/Key"));
    run.play(130.0);
    ASSERT_EQ(run.reporter.outcome(), MissionReporter::Outcome::Victory) << run.out.str();
    EXPECT_TRUE(run.reporter.finished());
    EXPECT_EQ(run.reporter.exitCode(), 0);
    EXPECT_TRUE(level::vGameController::key);
    EXPECT_GT(level::level_setting::missiontime, 0.0f);
    EXPECT_EQ(run.ledger.defeated, level::level_setting::enemies_count);
    EXPECT_GT(run.ledger.coins, 0);
    EXPECT_EQ(run.tw.prefs().read("Score", 0), run.ledger.coins);
    EXPECT_EQ(run.tw.prefs().read("Level1", 0), 1);
    EXPECT_TRUE(run.tw->find("Canvas/Victory")) << "stopped once the victory screen shows";

    const auto printed = run.printed();
    ASSERT_GE(printed.size(), 5u);
    EXPECT_EQ(printed.front().rfind("mission 1: defeat 3 enemies and pick up the key", 0), 0u) << printed.front();
    EXPECT_EQ(countStarting(printed, "key picked up, time left "), 1);
    EXPECT_EQ(countStarting(printed, "enemy defeated (kill 3 of 3, +"), 1);
    EXPECT_EQ(countStarting(printed, "enemy defeated (kill "), 3);
    EXPECT_EQ(printed.back().rfind("victory, " + std::to_string(run.ledger.coins) + " coins earned, time left ", 0),
              0u)
        << printed.back();
}

// With the player's input component off, inputs move nothing: the bot has
// no other way to play.
TEST(Autoplay, DoesNothingThePlayersInputsCannotDo) {
    AutoplayRun run = fixtureRun(1);
    ASSERT_TRUE(run.load());
    run.tw->find("Heroes/Hero0")->getComponent<hero::FlyingInput>()->setEnabled(false);
    run.play(130.0);
    EXPECT_EQ(run.reporter.outcome(), MissionReporter::Outcome::Failure) << run.out.str();
    EXPECT_FALSE(run.tw->find("Canvas/Instructions")) << "the briefing was still continued";
    EXPECT_EQ(run.ledger.defeated, 0);
    EXPECT_FALSE(level::vGameController::key);
    EXPECT_EQ(run.tw.prefs().read("Score", 0), 0);
    EXPECT_EQ(run.reporter.exitCode(), 1);
    const auto printed = run.printed();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().rfind("failure, time left ", 0), 0u) << printed.back();
}

// Mission 2 shows the slam; the bot strikes with the slam and the full
// tornado once an enemy is in reach, and never with the hidden projectile.
// Its third enemy waits until the hero walks into the map pickup.
TEST(Autoplay, UsesTheShownPowersAndFetchesTheMapsReinforcements) {
    AutoplayRun run = fixtureRun(2);
    ASSERT_TRUE(run.load());
    run.tw.frame();
    ASSERT_TRUE(run.tw->find("Canvas/Slam"));
    ASSERT_FLOAT_EQ(run.tw->find("Canvas/Tornado")->getComponent<engine::Image>()->fillAmount, 1.0f);
    ASSERT_FALSE(run.tw->find("Levels/Level2/Reinforcements"));
    run.play(100.0);
    ASSERT_EQ(run.reporter.outcome(), MissionReporter::Outcome::Victory) << run.out.str();
    EXPECT_FALSE(run.tw->find("Canvas/Slam")) << "Power1 and the tornado hide it";
    EXPECT_FLOAT_EQ(run.tw->find("Canvas/Tornado")->getComponent<engine::Image>()->fillAmount, 0.0f);
    EXPECT_FALSE(run.tw->find("Canvas/Projectile"));
    EXPECT_FALSE(run.tw->find("Levels/Level2/Map")) << "picked up";
    EXPECT_EQ(run.ledger.defeated, 3);
    EXPECT_EQ(run.tw.prefs().read("Level2", 0), 1);
    EXPECT_EQ(run.tw.prefs().read("Score", 0), run.ledger.coins);
    EXPECT_EQ(countStarting(run.printed(), "key picked up"), 0) << "mission 2 has no key";
}

}  // namespace
