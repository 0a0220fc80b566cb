#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/GameRunner.h"
#include "app/Settings.h"

namespace {

TEST(Settings, ReadsEveryOptionAndKeepsDefaultsForTheRest) {
    auto parsed = game::parseSettings({"--headless", "--scene", "MainScene", "--seconds", "2.5", "--seed", "7",
                                       "--prefs", "/tmp/p.db"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.settings.headless);
    EXPECT_EQ(parsed.settings.scene, "MainScene");
    EXPECT_DOUBLE_EQ(parsed.settings.seconds, 2.5);
    EXPECT_EQ(parsed.settings.seed, 7u);
    EXPECT_EQ(parsed.settings.prefs, std::filesystem::path("/tmp/p.db"));
    EXPECT_FALSE(parsed.settings.content.has_value());
    EXPECT_TRUE(parsed.settings.ads.field) << "without --ads: what a player meets in the field";
    auto ads = game::parseSettings({"--ads", "second.rewardedVideo=fill:finish"});
    ASSERT_EQ(ads.error, "");
    EXPECT_EQ(ads.settings.ads.of(sdk::AdKind::SecondRewardedVideo).fill, sdk::Fill::Fill);
    EXPECT_EQ(ads.settings.ads.of(sdk::AdKind::RewardedVideo).fill, sdk::Fill::Empty);

    auto flow = game::parseSettings({"--autoplay", "--missions", "3"});
    ASSERT_EQ(flow.error, "");
    EXPECT_EQ(flow.settings.missions, 3);
    EXPECT_FALSE(flow.settings.mission.has_value());

    auto defaults = game::parseSettings({});
    EXPECT_EQ(defaults.error, "");
    EXPECT_FALSE(defaults.settings.headless);
    EXPECT_EQ(defaults.settings.seed, 1u);
}

TEST(Settings, RejectsWhatItCannotUseWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, not '-1'"},
        {{"--seed", "1.5"}, "--seed needs a whole number, not '1.5'"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--autoplay", "--missions", "0"}, "--missions needs a number of missions from 1, not '0'"},
        {{"--missions", "2"}, "--missions goes with --autoplay, without --mission"},
        {{"--autoplay", "--mission", "1", "--missions", "2"}, "--missions goes with --autoplay, without --mission"},
        {{"--ads", "first.popup=fill"}, "--ads: unknown ad kind 'first.popup' (kinds: first.banner, first.bigbanner, "
                                        "first.interstitial, first.rewardedinterstitial, first.rewardedvideo, "
                                        "second.video, second.rewardedVideo)"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::parseSettings(c.args).error, c.message);
}

TEST(GameRunner, RunsTheStartupSceneHeadlessForTheGivenSeconds) {
    const auto prefs = std::filesystem::temp_directory_path() / ("game-runner-test-" + std::to_string(::getpid())) / "prefs.db";
    std::filesystem::remove_all(prefs.parent_path());
    game::Settings settings;
    settings.headless = true;
    settings.seconds = 0.5;
    settings.prefs = prefs;
    auto world = game::makeWorld(settings);
    ASSERT_TRUE(world);
    EXPECT_FALSE(world->sceneList().empty());
    EXPECT_EQ(game::runGame(settings), 0);
    EXPECT_TRUE(std::filesystem::exists(prefs)) << "the saved progress file is made on first run";
    std::filesystem::remove_all(prefs.parent_path());
}

}  // namespace
