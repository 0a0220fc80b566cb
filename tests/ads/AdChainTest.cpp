/*
 * Checks which ad, promotion or notice a request ends in when the simulated networks fill, fail or
 * stay empty. Each test builds an AdsWorld from a settings string, lets the first loads finish,
 * makes a request through afterRequest and then advances simulated time to see rewards, reloads
 * and log lines. Interstitial requests fall from the first network's interstitial to its rewarded
 * interstitial, then to the second network's video and last to the promotion panel. Rewarded
 * requests try the first network, then the second, then tell the player that there is no video.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameTypes.h"
#include "ads/AdRequestJournal.h"
#include "ads/AdRequestPoints.h"
#include "ads/BannerAd.h"
#include "ads/BigBannerAd.h"
#include "ads/DemoScript.h"
#include "ads/InterstitialAds.h"
#include "ads/InterstitialRewarded.h"
#include "ads/videoAdManager.h"
#include "sdk/NoticeLayer.h"
#include "sdk/SimulatedAdNetworks.h"
#include "support/TestWorld.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test_support::TestWorld;

namespace {

constexpr const char* kFirst = sdk::SimulatedAdNetworks::kFirstNetworkName;
constexpr const char* kSecond = sdk::SimulatedAdNetworks::kSecondNetworkName;
// Used as the read default for the score, so that a key never written differs from a stored 0.
constexpr int kAbsent = -1;

// Stands in for the promotion panel: counts the calls that reach it.
struct PromotionPanelSpy : engine::Component {
    int shows = 0;
    void ShowInterstitial() { ++shows; }
};

// The two rewarding components pay different amounts, 100 and 40, so the score alone shows which
// of them paid.
const char* kGame = R"({"objects": [
    {"name": "AdsManager", "components": [
        {"type": "InterstitialAds", "AdUnitId": "unit/interstitial"},
        {"type": "InterstitialRewarded", "AdUnitID": "unit/rewarded-interstitial"},
        {"type": "RewardedVideo", "AdUnit": "unit/rewarded-video", "RewardPlayerPreference": "Score",
         "AmountOfReward": 100},
        {"type": "videoAdManager", "VideoAdId": "game-1", "RewardPlayerPreference": "Score", "AmountOfReward": 40},
        {"type": "StartInitilaze"}]},
    {"name": "BigBannerAd", "components": [{"type": "BigBannerAd", "adUnitId": "unit/big"}]},
    {"name": "Interstitial", "components": [{"type": "Kelbo_Ads"}]},
    {"name": "Demo", "components": [{"type": "DemoScript"}]}
]})";

// The ad objects of a game under the given `--ads` settings, every load
// taking a second unless the settings say otherwise.
struct AdsWorld {
    TestWorld tw{engine::InlineScenes()
                     .scene("Game", kGame)
                     .scene("Menu", R"({"objects": [{"name": "Top", "components": [{"type": "BannerAd"}]}]})")};
    sdk::SimulatedAdNetworks* networks = nullptr;

    // By default the constructor returns 1.2 seconds after the scene load, just past the
    // one-second latency, so the ads requested at start are ready or have failed. A test with a
    // longer latency has to pass a matching `settle`, as in latency=8 with 8.2.
    explicit AdsWorld(std::string ads, double settle = 1.2) {
        game::registerGameTypes(tw->types());
        // The spy takes the name that the scene's "Interstitial" object asks for, so the chain's
        // last step lands in a counter. It must be registered before the scene is loaded.
        tw->types().add<PromotionPanelSpy>("Kelbo_Ads").method("ShowInterstitial", &PromotionPanelSpy::ShowInterstitial);
        if (ads.find("latency=") == std::string::npos) ads += ",latency=1";
        std::string error;
        auto settings = sdk::AdSettings::parse(ads, error);
        EXPECT_TRUE(settings) << error;
        // A settings string that does not parse fails the test above but still gives a world, one
        // without ads, instead of reading an empty optional.
        networks = &sdk::installSimulatedAdNetworks(tw.world(), settings.value_or(sdk::AdSettings::none()), {true, 1});
        // Both are static and keep their values from one test to the next. They are reset before
        // the load because a BannerAd reads them when its scene starts.
        ads::BannerAd::showBanner = true;
        ads::BannerAd::bannerView.reset();
        tw.load("Game");
        tw.advance(settle);
    }

    template <class T>
    T& on(const char* object) {
        // Neither pointer is checked: the object and the component must be in the loaded scene.
        return *tw->find(object)->getComponent<T>();
    }
    int promotions() { return on<PromotionPanelSpy>("Interstitial").shows; }
    int score() { return tw.prefs().read("Score", kAbsent); }

    // What the request put up: "network/title", "promotion" or "nothing".
    std::string served(int promotionsBefore) {
        // An ad on screen takes precedence, so a promotion counts only when no network shows
        // anything. The counter is compared with its earlier value because one world may serve
        // several requests.
        if (const sdk::FullScreenShow* shown = networks->display().current()) return shown->network + "/" + shown->title;
        return promotions() > promotionsBefore ? "promotion" : "nothing";
    }
    std::string afterRequest(const std::function<void()>& request) {
        const int before = promotions();
        request();
        // One frame lets the request take effect while the ad it put up is still on screen.
        tw.frame();
        return served(before);
    }
    std::vector<std::string> linesStartingWith(std::string_view prefix) {
        std::vector<std::string> out;
        for (const auto& line : tw.log().captured())
            if (line.text.starts_with(prefix)) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> notices() { return linesStartingWith("Notice: "); }
};

std::string on(const char* network, const char* title) { return std::string(network) + "/" + title; }

// Each case leaves the earlier steps empty so that the next one has to serve. In the last case
// only rewarded videos are filled, and these do not belong to this chain, so the promotion comes
// up.
TEST(InterstitialChain, EachStepServesOnlyWhenTheStepsBeforeItHaveNothing) {
    struct Case {
        const char* ads;
        std::string served;
    };
    const Case cases[] = {
        {"all", on(kFirst, "Interstitial")},
        {"first.rewardedinterstitial=fill,second.video=fill", on(kFirst, "Rewarded interstitial")},
        {"second.video=fill,second.rewardedVideo=fill", on(kSecond, "Video")},
        {"first.rewardedvideo=fill,second.rewardedVideo=fill", "promotion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        AdsWorld w(c.ads);
        EXPECT_EQ(w.afterRequest([&] { ads::ShowInterstitial(w.tw.world()); }), c.served);
        // Long enough for the ad to end, so a reward wrongly paid at its close would show in the
        // score.
        w.tw.advance(20);
        EXPECT_EQ(w.score(), kAbsent) << "no interstitial pays, the rewarded one included";
        EXPECT_TRUE(w.notices().empty());
    }
}

TEST(InterstitialChain, WithNothingAnywhereARequestShowsNothingAndLogsNothing) {
    AdsWorld w("none");
    // Counted after the world has settled, so lines from loading the scene do not matter.
    const std::size_t linesBefore = w.tw.log().captured().size();
    EXPECT_EQ(w.afterRequest([&] { ads::ShowInterstitial(w.tw.world()); }), "promotion")
        << "the promotion panel is asked; it shows nothing without its images";
    w.tw.advance(10);
    EXPECT_EQ(w.tw.log().captured().size(), linesBefore);

    w.tw->destroy(*w.tw->find("Interstitial"));
    w.tw.frame();
    ads::ShowInterstitial(w.tw.world());
    w.tw.advance(1);
    EXPECT_EQ(w.tw.log().captured().size(), linesBefore) << "no promotion panel: still nothing said";
}

// The part after the colon in the settings is how the showing ends: finish pays, while skip, fail
// and close leave the score unwritten. In the last case an interstitial and a plain video are
// ready, yet a rewarded request uses neither and the player gets the notice.
TEST(RewardedChain, ServesFirstNetworkThenSecondThenTellsThePlayer) {
    struct Case {
        const char* ads;
        std::string served;
        std::vector<std::string> notices;
        int score;
        const char* logLine;
    };
    const Case cases[] = {
        {"first.rewardedvideo=fill,second.rewardedVideo=fill", on(kFirst, "Rewarded video"), {}, 100,
         "HandleRewardBasedVideoRewarded event received for 10 coins"},
        {"second.rewardedVideo=fill:finish", on(kSecond, "Rewarded video"), {"Notice: Reward is Added"}, 40,
         "The ad was successfully shown."},
        {"second.rewardedVideo=fill:skip", on(kSecond, "Rewarded video"),
         {"Notice: Reward is Gone Because You Skip the Video"}, kAbsent,
         "The ad was skipped before reaching the end."},
        {"second.rewardedVideo=fill:fail", "nothing", {}, kAbsent, "The ad failed to be shown."},
        {"first.rewardedvideo=fill:close", on(kFirst, "Rewarded video"), {}, kAbsent,
         "HandleRewardBasedVideoClosed event received"},
        {"first.interstitial=fill,second.video=fill", "nothing", {"Notice: No Video is Availble"}, kAbsent, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        AdsWorld w(c.ads);
        EXPECT_EQ(w.afterRequest([&] { ads::ShowRewardedVideo(w.tw.world()); }), c.served);
        w.tw.advance(20);
        EXPECT_THAT(w.notices(), ElementsAreArray(c.notices));
        EXPECT_EQ(w.score(), c.score);
        if (c.logLine) {
            EXPECT_TRUE(w.tw.log().contains(c.logLine));
        }
    }
}

TEST(RewardedChain, TheSecondNetworksFailureIsAnErrorLineAndNothingElse) {
    AdsWorld w("second.rewardedVideo=fill:fail");
    ads::ShowRewardedVideo(w.tw.world());
    w.tw.advance(2);
    EXPECT_EQ(w.tw.log().count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(w.notices().empty());
}

TEST(RewardedChain, AWatchedFirstNetworkVideoPaysOnceLogsEveryEventAndLoadsTheNext) {
    AdsWorld w("first.rewardedvideo=fill");
    // A balance already stored shows that the reward is added to it: 250 + 100 = 350. The 10 coins
    // in the log are the network's own figure.
    w.tw.prefs().write("Score", 250);
    ads::ShowRewardedVideo(w.tw.world());
    // The extra three seconds cover the one-second load that follows the close; it gives the
    // second "Loaded" line at the end of the list below.
    w.tw.advance(sdk::SimulatedAdNetworks::kRewardedVideoLength + 3);
    EXPECT_EQ(w.score(), 350) << "the component's amount, not the network's";
    EXPECT_THAT(w.linesStartingWith("HandleRewardBasedVideo"),
                ElementsAre("HandleRewardBasedVideoLoaded event received",
                            "HandleRewardBasedVideoOpened event received",
                            "HandleRewardBasedVideoStarted event received",
                            "HandleRewardBasedVideoRewarded event received for 10 coins",
                            "HandleRewardBasedVideoClosed event received",
                            "HandleRewardBasedVideoLoaded event received"));
    EXPECT_TRUE(w.notices().empty());
}

TEST(RewardedChain, AFailedFirstNetworkLoadIsNotRetriedSoTheSecondNetworkServes) {
    AdsWorld w("first.rewardedvideo=fail,second.rewardedVideo=fill");
    // Two rounds, each paid by the second network, make 2 x 40 = 80. A single failure line after
    // both shows that the first network was not asked again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w.afterRequest([&] { ads::ShowRewardedVideo(w.tw.world()); }), on(kSecond, "Rewarded video"));
        w.tw.advance(30);
    }
    EXPECT_THAT(w.linesStartingWith("HandleRewardBasedVideoFailedToLoad"),
                ElementsAre("HandleRewardBasedVideoFailedToLoad event received with message: "
                            "Network error: the ad request timed out"));
    EXPECT_EQ(w.score(), 80);
}

TEST(InterstitialReloads, AShowLoadsTheNextAtOnceAndARequestBeforeItIsLoadedGoesDownTheChain) {
    AdsWorld w("first.interstitial=fill,first.rewardedinterstitial=fill,latency=8", 8.2);
    auto& placement = w.on<ads::InterstitialAds>("AdsManager");
    const auto shown = placement.interstitial;
    EXPECT_EQ(w.afterRequest([&] { placement.ShowInterstitial(); }), on(kFirst, "Interstitial"));
    EXPECT_NE(placement.interstitial, shown) << "a new interstitial replaces the shown one";
    // The replacement began loading when the first ad was shown and needs 8 seconds, so this wait
    // must stay shorter than that. The rewarded interstitial has been ready since the start and
    // takes over.
    w.tw.advance(sdk::AdDisplay::kInterstitialTime + 0.2);
    EXPECT_EQ(w.afterRequest([&] { placement.ShowInterstitial(); }), on(kFirst, "Rewarded interstitial"));
}

TEST(InterstitialReloads, AFailedLoadLastsTheRun) {
    AdsWorld w("first.interstitial=fail");
    auto& placement = w.on<ads::InterstitialAds>("AdsManager");
    // Keeping the old object lets the test tell by identity whether a later request created a new
    // one.
    const auto failed = placement.interstitial;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.afterRequest([&] { placement.ShowInterstitial(); }), "promotion");
        w.tw.advance(20);
    }
    EXPECT_EQ(placement.interstitial, failed) << "nothing asked again";
    EXPECT_FALSE(placement.interstitial->isLoaded());
}

TEST(InterstitialReloads, TheHeldRewardedInterstitialStaysUntilALaterLoadReplacesIt) {
    AdsWorld w("first.rewardedinterstitial=fill,latency=3", 3.2);
    auto& placement = w.on<ads::InterstitialRewarded>("AdsManager");
    const auto held = placement.rewardedinterstial;
    ASSERT_TRUE(held);
    EXPECT_EQ(w.afterRequest([&] { placement.ShowRewardedInterstitialAd(); }), on(kFirst, "Rewarded interstitial"));
    EXPECT_EQ(placement.rewardedinterstial, held);
    // The replacement needs 3 seconds from the show; until it arrives the field still holds the ad
    // already used.
    w.tw.advance(3.2);
    EXPECT_TRUE(placement.rewardedinterstial);
    EXPECT_NE(placement.rewardedinterstial, held);

    // With an empty answer the field is never set, and a request on this component passes on to
    // the second network.
    AdsWorld never("first.rewardedinterstitial=empty,second.video=fill");
    EXPECT_FALSE(never.on<ads::InterstitialRewarded>("AdsManager").rewardedinterstial);
    EXPECT_EQ(never.afterRequest([&] { never.on<ads::InterstitialRewarded>("AdsManager").ShowRewardedInterstitialAd(); }),
              on(kSecond, "Video"));
}

TEST(LargeBanner, EachRequestMakesTheCurrentBannerAndHideTakesDownOnlyThatOne) {
    AdsWorld w("first.bigbanner=fill");
    auto& banner = w.on<ads::BigBannerAd>("BigBannerAd");
    auto& display = w.networks->display();
    banner.HideBigBanner();
    EXPECT_FALSE(banner.bannerView) << "hiding before any request does nothing";

    banner.RequestBigBannerAd();
    // Banners load like other ads, so the display has them only after the one-second latency.
    w.tw.advance(1.1);
    ASSERT_EQ(display.banners().size(), 1u);
    EXPECT_EQ(display.banners()[0].size, sdk::AdSize::mediumRectangle());
    EXPECT_EQ(display.banners()[0].position, sdk::AdPosition::BottomLeft);
    banner.HideBigBanner();
    const auto hidden = banner.bannerView;
    // A second hide on a banner already destroyed must do no harm.
    banner.HideBigBanner();
    w.tw.advance(1.1);
    EXPECT_TRUE(display.banners().empty());
    EXPECT_EQ(banner.bannerView, hidden) << "the destroyed banner is kept";

    banner.RequestBigBannerAd();
    // The second request overwrites bannerView, so the hide below reaches only the newer banner
    // and one of the two stays on the display.
    banner.RequestBigBannerAd();
    w.tw.advance(1.1);
    banner.HideBigBanner();
    w.tw.frame();
    EXPECT_EQ(display.banners().size(), 1u) << "the earlier banner is out of reach";
}

// The banner belongs to no scene: it outlasts the change to Game and back. With showBanner off,
// the BannerAd of the reloaded Menu asks for nothing, which the journal confirms with one request
// in total.
TEST(TopBanner, RequestedByABannerAdStartingWhileShowBannerHoldsAndNeverTakenDown) {
    AdsWorld w("first.banner=fill");
    w.tw.load("Menu");
    w.tw.advance(1.1);
    ASSERT_EQ(w.networks->display().banners().size(), 1u);
    EXPECT_EQ(w.networks->display().banners()[0].position, sdk::AdPosition::Top);
    EXPECT_TRUE(ads::BannerAd::bannerView);

    ads::BannerAd::showBanner = false;
    w.tw.load("Game");
    w.tw.load("Menu");
    w.tw.advance(1.1);
    EXPECT_EQ(w.networks->display().banners().size(), 1u) << "the first stays, no second comes";
    EXPECT_EQ(ads::AdRequestJournal::of(w.tw.world()).count("RequestBanner"), 1);
}

// With "all" filled every step could serve, so what appears tells where a handler enters its
// chain. The case with "none" starts midway and still runs down to the promotion. Each case gets
// its own world because an ad left on screen would block the next one.
TEST(DemoScript, EachButtonEntersItsChainAtItsOwnStep) {
    struct Case {
        void (ads::DemoScript::*handler)();
        const char* ads;
        std::string served;
    };
    const Case cases[] = {
        {&ads::DemoScript::CallInterstitialAd, "all", on(kFirst, "Interstitial")},
        {&ads::DemoScript::CallRewardedAd, "all", on(kFirst, "Rewarded video")},
        {&ads::DemoScript::CallRewardedInterstitialAd, "all", on(kFirst, "Rewarded interstitial")},
        {&ads::DemoScript::CallVideoAd, "all", on(kSecond, "Video")},
        {&ads::DemoScript::CallVideoRewardedAd, "all", on(kSecond, "Rewarded video")},
        {&ads::DemoScript::CallRewardedInterstitialAd, "none", "promotion"},
        // The rewarded video asked right after finds the screen taken.
        {&ads::DemoScript::Ads_Implementation, "all", on(kFirst, "Interstitial")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        AdsWorld w(c.ads);
        auto& demo = w.on<ads::DemoScript>("Demo");
        EXPECT_EQ(w.afterRequest([&] { (demo.*c.handler)(); }), c.served);
    }
}

TEST(VideoWithoutReward, LogsTheResultGrantsNothingAndFallsBackToPlainVideo) {
    // The rewarded video is watched to its end, the outcome that pays 40 in the rewarded chain, so
    // an unwritten score shows that this entry point grants nothing.
    AdsWorld ready("second.rewardedVideo=fill:finish");
    auto& manager = ready.on<ads::videoAdManager>("AdsManager");
    EXPECT_TRUE(manager.CheckRewardedVideo());
    EXPECT_FALSE(manager.CheckVideo());
    EXPECT_EQ(ready.afterRequest([&] { manager.ShowRewardedAd_withoutReward(); }), on(kSecond, "Rewarded video"));
    ready.tw.advance(20);
    EXPECT_TRUE(ready.tw.log().contains("The ad was successfully shown."));
    EXPECT_EQ(ready.score(), kAbsent);
    EXPECT_TRUE(ready.notices().empty());

    // With no rewarded video the request goes on to the plain video step, and from there to the
    // promotion since that is empty too.
    AdsWorld none("none");
    EXPECT_EQ(none.afterRequest([&] { none.on<ads::videoAdManager>("AdsManager").ShowRewardedAd_withoutReward(); }),
              "promotion");
}

}  // namespace
