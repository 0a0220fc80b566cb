/*
 * Checks which ad requests reach the journal, in what order, and how the journal limits what it
 * keeps. The scene tests load small inline scenes, call the request points and read the journal
 * back as a list of names. The last test fills a journal directly and needs no world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameTypes.h"
#include "ads/AdRequestJournal.h"
#include "ads/AdRequestPoints.h"
#include "ads/BannerAd.h"
#include "ads/BigBannerAd.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

std::vector<std::string> requests(TestWorld& tw) {
    std::vector<std::string> out;
    for (const auto& e : ads::AdRequestJournal::of(tw.world()).entries()) out.push_back(e.request);
    return out;
}

const char* kStartup = R"({"objects": [
    {"name": "AdsManager", "components": [{"type": "InterstitialAds"}, {"type": "RewardedVideo"}]},
    {"name": "BigBannerAd", "components": [{"type": "BigBannerAd"}]},
    {"name": "Top", "components": [{"type": "BannerAd"}]}
]})";

struct AdScenes : ::testing::Test {
    TestWorld tw{engine::InlineScenes()
                     .scene("Startup", kStartup)
                     .scene("Menu", R"({"objects": [{"name": "Top", "components": [{"type": "BannerAd"}]}]})")};
    // The types must be registered before a load can create components by name. showBanner is
    // static and one test clears it, so it is set again for each test.
    AdScenes() {
        game::registerGameTypes(tw->types());
        ads::BannerAd::showBanner = true;
    }
};

TEST_F(AdScenes, RequestPointsFindTheirPersistentObjectsByNameAtEachCall) {
    tw.load("Startup");
    ads::ShowInterstitial(tw.world());
    ads::ShowRewardedVideo(tw.world());
    ads::RequestBigBannerAd(tw.world());
    ads::HideBigBanner(tw.world());
    // RequestBanner comes first although no call above makes it: it comes from the BannerAd on
    // "Top" when the scene loads.
    EXPECT_THAT(requests(tw), ::testing::ElementsAre("RequestBanner", "ShowInterstitial", "ShowRewardedVideo",
                                                     "RequestBigBannerAd", "HideBigBanner"));
}

TEST_F(AdScenes, AMissingObjectSkipsTheRequestWithOneWarningEach) {
    // Menu is loaded without Startup before it, so neither AdsManager nor BigBannerAd exists. The
    // two calls give two warnings, and the journal holds the banner's request alone.
    tw.load("Menu");
    ads::ShowInterstitial(tw.world());
    ads::RequestBigBannerAd(tw.world());
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(tw.log().contains("Ads: [AdsManager] not found; ShowInterstitial skipped"));
    EXPECT_THAT(requests(tw), ::testing::ElementsAre("RequestBanner"));
}

TEST_F(AdScenes, TheTopBannerIsRequestedOnlyWhileShowBannerHolds) {
    tw.load("Startup");
    // Cleared between the two loads: Startup's banner is already requested, Menu's must not be.
    // Ignoring the flag would give 2.
    ads::BannerAd::showBanner = false;
    tw.load("Menu");
    EXPECT_EQ(ads::AdRequestJournal::of(tw.world()).count("RequestBanner"), 1) << "only the first screen's";
}

TEST_F(AdScenes, ReloadSceneGoesToTheStartupScene) {
    tw.load("Startup");
    tw.load("Menu");
    // The object has a name of its own, as reloadScene is called on the component directly and not
    // through a lookup by name.
    engine::GameObject& keeper = tw->createObject("Banner");
    keeper.addComponent<ads::BigBannerAd>().reloadScene();
    tw.frame();
    EXPECT_EQ(tw->activeSceneName(), "Startup");
}

}  // namespace

namespace {

// A session of hours makes thousands of requests: the journal keeps the
// latest in order, and the run's count of each.
TEST(AdRequestJournalBounds, KeepsTheLatestRequestsAndCountsEveryOne) {
    ads::AdRequestJournal journal;
    // More than three times the capacity, so early entries must have been dropped by the end.
    const int made = static_cast<int>(ads::AdRequestJournal::kKeptEntries) * 3 + 7;
    for (int i = 0; i < made; ++i) journal.record(i % 2 == 0 ? "RequestBanner" : "ShowInterstitial", i);
    ASSERT_EQ(journal.entries().size(), ads::AdRequestJournal::kKeptEntries);
    EXPECT_EQ(journal.entries().back().time, made - 1);
    // Times run from 0 to made - 1. If 100 entries were kept, made would be 307 and the journal
    // would hold times 207 to 306.
    EXPECT_EQ(journal.entries().front().time, made - static_cast<int>(ads::AdRequestJournal::kKeptEntries));
    EXPECT_EQ(journal.count("RequestBanner") + journal.count("ShowInterstitial"), made);
    // Odd values of i are the interstitials; the division rounds down, so 307 requests would
    // contain 153.
    EXPECT_EQ(journal.count("ShowInterstitial"), made / 2);
    journal.clear();
    EXPECT_EQ(journal.count("RequestBanner"), 0);
}

}  // namespace
