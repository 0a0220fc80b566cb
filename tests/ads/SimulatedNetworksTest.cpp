/*
 * Drives the simulated ad networks through whole ad lifecycles on a test clock and checks the
 * events, the results and the objects on screen. Each test builds a world with the networks
 * installed from a settings text, requests an ad, advances time past the latency, shows it and
 * advances again until it closes. Time moves only when a test advances it or runs frames, so the
 * checks sit just before and just after each threshold. The last test does the same for the queue
 * of notices that is drawn above the ads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/NoticeLayer.h"
#include "sdk/SimulatedAdNetworks.h"
#include "support/TestWorld.h"

using ::testing::ElementsAre;
using test_support::TestWorld;

namespace {

// Banner sizes are given in points but their rects are measured in canvas units; the expected
// sizes below are multiplied by this.
constexpr float kUnits = sdk::AdDisplay::kCanvasUnitsPerPoint;

// A world with the simulated networks installed. With autoView on, a full-screen ad runs to its
// configured ending and closes by itself; with it off, the test has to click the ad's buttons.
struct Networks {
    // Must stay declared before sim: members are initialised in this order, and sim is bound by a
    // call that takes this world.
    TestWorld tw{engine::InlineScenes().scene("Other", R"({"objects": []})")};
    sdk::SimulatedAdNetworks& sim;

    explicit Networks(const char* ads, bool autoView = true)
        : sim(sdk::installSimulatedAdNetworks(tw.world(), settings(ads), {autoView, 1})) {}

    static sdk::AdSettings settings(const char* text) {
        std::string error;
        auto s = sdk::AdSettings::parse(text, error);
        EXPECT_TRUE(s) << error;
        // A text that fails to parse is reported above; the networks are then built with no ads,
        // so the test still runs to its end.
        return s.value_or(sdk::AdSettings::none());
    }
    sdk::MobileAdNetwork& first() { return sim.first(); }
    sdk::VideoAdNetwork& second() { return sim.second(); }
    sdk::AdDisplay& display() { return sim.display(); }
    engine::GameObject* object(const char* path) { return tw->find(path); }
};

// Every event of the first network's rewarded video, in the order it came.
struct VideoEvents {
    std::vector<std::string> seen;
    // The handlers capture this, so the recorder must stay where it is and outlive the last event
    // of the video; it must not be copied or moved.
    explicit VideoEvents(sdk::RewardedVideoAd& v) {
        v.loaded.add([this](auto&) { seen.push_back("loaded"); });
        v.failedToLoad.add([this](auto&, const std::string& m) { seen.push_back("failed: " + m); });
        v.opening.add([this](auto&) { seen.push_back("opening"); });
        v.started.add([this](auto&) { seen.push_back("started"); });
        // The amount is cast to int so that it reads "rewarded 10 coins" and not "10.000000".
        v.rewarded.add([this](auto&, const sdk::Reward& r) {
            seen.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        });
        v.closed.add([this](auto&) { seen.push_back("closed"); });
        v.leftApplication.add([this](auto&) { seen.push_back("left"); });
    }
};

TEST(SimulatedNetworks, CallbacksComeAfterTheLatencyInALaterFrameNeverInsideTheCall) {
    Networks n("first.rewardedinterstitial=fill,latency=1");
    int calls = 0;
    n.first().loadRewardedInterstitial("unit", {}, [&](auto ad, auto error) {
        ++calls;
        EXPECT_TRUE(ad);
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(calls, 0) << "not inside the call";
    // The latency is 1 s: 0.95 s is still short of it, and the next 0.2 s brings the clock to 1.15
    // s, past it.
    n.tw.advance(0.95);
    EXPECT_EQ(calls, 0) << "not before the latency";
    n.tw.advance(0.2);
    EXPECT_EQ(calls, 1);
    n.tw.advance(5);
    EXPECT_EQ(calls, 1) << "once";

    // Even with no latency the answer needs frames to arrive, and a request without an ad calls
    // back once with an error in place of the ad.
    Networks empty("none,latency=0");
    std::optional<std::string> error;
    empty.first().loadRewardedInterstitial("unit", {}, [&](auto ad, auto e) {
        EXPECT_FALSE(ad);
        error = e;
    });
    empty.tw.frames(3);
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, ::testing::HasSubstr("No fill"));
}

TEST(SimulatedNetworks, TheRewardedVideoRunsItsLifecycleAsItsEndingSays) {
    struct Case {
        const char* ads;
        std::vector<std::string> events;
    };
    // Only finish brings a reward. Close and skip give the same events here, and fail never
    // reaches started, yet it still ends with closed so that the game can resume. An empty answer
    // stops at the failed load, and the show that follows adds no event.
    const Case cases[] = {
        {"first.rewardedvideo=fill:finish", {"loaded", "opening", "started", "rewarded 10 coins", "closed"}},
        {"first.rewardedvideo=fill:close", {"loaded", "opening", "started", "closed"}},
        {"first.rewardedvideo=fill:skip", {"loaded", "opening", "started", "closed"}},
        {"first.rewardedvideo=fill:fail", {"loaded", "opening", "closed"}},
        {"first.rewardedvideo=empty", {"failed: No fill: the network has no ad for this request"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        // The latency is added to each case's text, so 0.6 s is enough for the load to end before
        // show is called.
        Networks n((std::string(c.ads) + ",latency=0.5").c_str());
        auto video = n.first().rewardedVideo();
        VideoEvents events(*video);
        video->load({}, "unit");
        n.tw.advance(0.6);
        video->show();
        // Long enough for each ending to run out by itself, since autoView is on by default.
        n.tw.advance(20);
        EXPECT_EQ(events.seen, c.events);
        EXPECT_FALSE(n.display().fullScreenUp());
        EXPECT_FALSE(video->isLoaded()) << "a shown video is spent";
    }
}

TEST(SimulatedNetworks, AFullScreenAdTakesTheScreenAndTheInputUntilItCloses) {
    Networks n("first.interstitial=fill,latency=0.1");
    auto& events = engine::ensureEventSystem(n.tw.world());
    auto& input = engine::ensureInput(n.tw.world());
    engine::GameObject& canvas = n.tw->createObject("GameCanvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& play = n.tw->createObject("Play", &canvas);
    auto& rect = play.addComponent<engine::RectTransform>();
    // Large and in the middle of the 1920x1080 canvas, so a tap at (960, 540) hits the button
    // unless something lies above it.
    rect.sizeDelta = {600, 400};
    play.addComponent<engine::Image>();
    int clicks = 0;
    play.addComponent<engine::Button>().onClick.add([&] { ++clicks; });
    // A press and a release by the same pointer at the same point make a click; the frame
    // afterwards lets the event system handle both.
    auto tap = [&] {
        events.pointerDown(7, {960, 540});
        events.pointerUp(7, {960, 540});
        n.tw.frame();
    };

    auto ad = n.first().createInterstitial("unit");
    ad->load({});
    n.tw.advance(0.2);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "one show per loaded ad";
    ASSERT_TRUE(n.display().fullScreenUp());
    // The key goes down while the ad is up. The game must not see it yet, but the state is kept:
    // after the ad closes the key reads as held without being set again.
    input.setButton(engine::InputDevice::Keyboard, "w", true);
    tap();
    EXPECT_EQ(clicks, 0) << "the game's button lies under the ad";
    EXPECT_FALSE(input.held(engine::InputDevice::Keyboard, "w"));

    // The extra 0.1 s takes the clock past the closing time, whatever the rounding of the frame
    // steps.
    n.tw.advance(sdk::AdDisplay::kInterstitialTime + 0.1);
    EXPECT_FALSE(n.display().fullScreenUp()) << "headless: it closes by itself";
    EXPECT_TRUE(input.held(engine::InputDevice::Keyboard, "w"));
    tap();
    EXPECT_EQ(clicks, 1);
}

TEST(SimulatedNetworks, TheSecondNetworkIsReadyAfterInitialisingAndEndsEachShowWithOneResult) {
    Networks n("second.video=fill,second.rewardedVideo=fill:skip,latency=1");
    std::vector<sdk::ShowResult> results;
    // One callback serves the three shows below, so the order of results across placements can be
    // checked too.
    auto record = sdk::ShowOptions{[&](sdk::ShowResult r) { results.push_back(r); }};
    EXPECT_FALSE(n.second().isReady());
    // Initialising starts the loading of the videos; neither placement is ready until the latency
    // of 1 s has passed. The second argument turns up again as testAd on the shown ad.
    n.second().initialize("game-7", true);
    EXPECT_FALSE(n.second().isReady()) << "loading";
    n.tw.advance(1.1);
    EXPECT_TRUE(n.second().isReady());
    EXPECT_TRUE(n.second().isReady("rewardedVideo"));
    EXPECT_FALSE(n.second().isReady("elsewhere"));

    n.second().show("rewardedVideo", record);
    EXPECT_FALSE(n.second().isReady("rewardedVideo")) << "the next one loads after a show";
    ASSERT_TRUE(n.display().current());
    EXPECT_TRUE(n.display().current()->testAd);
    // The empty placement means the default video. The rewarded one is still on screen, so this
    // show is refused, and the refusal is reported a little later through the callback.
    n.second().show("", record);
    EXPECT_TRUE(results.empty()) << "results never come inside the call";
    n.tw.frames(2);
    EXPECT_THAT(results, ElementsAre(sdk::ShowResult::Failed)) << "one full-screen ad at a time";
    EXPECT_TRUE(n.second().isReady()) << "the refused show did not spend the default video";

    // The ending is skip, so the ad closes by itself soon after skipping becomes possible, and its
    // result follows the earlier refusal.
    n.tw.advance(sdk::AdDisplay::kSkipAfter + 0.2);
    EXPECT_THAT(results, ElementsAre(sdk::ShowResult::Failed, sdk::ShowResult::Skipped));
    // The replacement starts loading after the show and takes the same 1 s latency, so 1.1 s later
    // the placement is ready again.
    n.tw.advance(1.1);
    EXPECT_TRUE(n.second().isReady("rewardedVideo"));

    // A placement that does not exist also answers with a result, so a game waiting for the
    // callback is not left hanging.
    n.second().show("elsewhere", record);
    n.tw.frames(2);
    EXPECT_EQ(results.back(), sdk::ShowResult::Failed);
}

TEST(SimulatedNetworks, WithSomeoneWatchingTheButtonsDecideAndAppearOnlyWhenAllowed) {
    // The false switches autoView off: from here on the ads stay up until a button is clicked.
    Networks n("first.rewardedvideo=fill,second.rewardedVideo=fill,latency=0", false);
    auto video = n.first().rewardedVideo();
    VideoEvents events(*video);
    video->load({}, "unit");
    n.tw.frames(3);
    video->show();
    // 2.9 s is just short of the three seconds; the next step reaches 3.1 s, and the button
    // exists.
    n.tw.advance(2.9);
    EXPECT_FALSE(n.object("SdkAdLayer/FullScreenAd/Close")) << "no close button before three seconds";
    n.tw.advance(0.2);
    ASSERT_TRUE(n.tw.click("SdkAdLayer/FullScreenAd/Close"));
    n.tw.frames(2);
    EXPECT_THAT(events.seen, ElementsAre("loaded", "opening", "started", "closed")) << "closed before the reward";

    std::vector<sdk::ShowResult> results;
    n.second().initialize("game", false);
    n.tw.frames(3);
    n.second().show("rewardedVideo", {[&](sdk::ShowResult r) { results.push_back(r); }});
    // The same pair of checks around five seconds: 4.9 s without a Skip button, 5.1 s with one.
    n.tw.advance(4.9);
    EXPECT_FALSE(n.object("SdkAdLayer/FullScreenAd/Skip"));
    EXPECT_FALSE(n.object("SdkAdLayer/FullScreenAd/Close")) << "the second network only lets you skip";
    n.tw.advance(0.2);
    ASSERT_TRUE(n.tw.click("SdkAdLayer/FullScreenAd/Skip"));
    n.tw.frames(2);
    EXPECT_THAT(results, ElementsAre(sdk::ShowResult::Skipped));
    EXPECT_FALSE(n.display().fullScreenUp());
}

TEST(SimulatedNetworks, BannersShowAtTheirScaledSizesOnceFilledAndVanishWhenDestroyed) {
    Networks n("first.banner=fill,first.bigbanner=fill,latency=0.5");
    auto top = n.first().createBanner("top", sdk::AdSize::banner(), sdk::AdPosition::Top);
    auto big = n.first().createBanner("big", sdk::AdSize::mediumRectangle(), sdk::AdPosition::BottomLeft);
    top->load({});
    big->load({});
    n.tw.advance(0.4);
    EXPECT_TRUE(n.display().banners().empty()) << "not before the load ends";
    n.tw.advance(0.2);
    ASSERT_EQ(n.display().banners().size(), 2u);

    // The banner objects are named after their size in points, which is how the two are told apart
    // here and below.
    const engine::Rect topRect = n.object("SdkAdLayer/Banners/Banner 320x50")->getComponent<engine::RectTransform>()->rect();
    EXPECT_NEAR(topRect.size().x, 320 * kUnits, 1e-3);
    EXPECT_NEAR(topRect.size().y, 50 * kUnits, 1e-3);
    EXPECT_NEAR(topRect.max.y, 1080, 1e-3) << "at the top edge";
    EXPECT_NEAR(topRect.center().x, 960, 1e-3) << "centred";
    const engine::Rect bigRect = n.object("SdkAdLayer/Banners/Banner 300x250")->getComponent<engine::RectTransform>()->rect();
    EXPECT_NEAR(bigRect.size().y, 250 * kUnits, 1e-3);
    EXPECT_NEAR(bigRect.min.x, 0, 1e-3);
    EXPECT_NEAR(bigRect.min.y, 0, 1e-3) << "in the bottom-left corner";

    n.tw.load("Other");
    EXPECT_TRUE(n.object("SdkAdLayer/Banners/Banner 300x250")) << "banners outlive scene loads";
    // The object is looked up again after a frame, so its removal may wait until then.
    big->destroy();
    n.tw.frame();
    EXPECT_FALSE(n.object("SdkAdLayer/Banners/Banner 300x250"));
    big->destroy();
    EXPECT_EQ(n.display().banners().size(), 1u) << "destroying twice changes nothing";

    auto gone = n.first().createBanner("gone", sdk::AdSize::mediumRectangle(), sdk::AdPosition::BottomLeft);
    gone->load({});
    // Destroyed before the 0.5 s load is over. The load's end must not bring the banner back, so
    // the top banner is still the one counted.
    gone->destroy();
    n.tw.advance(1);
    EXPECT_EQ(n.display().banners().size(), 1u) << "a banner destroyed while loading never shows";

    Networks failing("first.banner=fail,latency=0");
    auto none = failing.first().createBanner("top", sdk::AdSize::banner(), sdk::AdPosition::Top);
    none->load({});
    failing.tw.advance(1);
    EXPECT_TRUE(failing.display().banners().empty());
}

// The second notice waits until the first has had its full time; both are logged at once, without
// waiting for their turn on screen.
TEST(NoticeLayer, ShowsOneNoticeAtATimeAboveTheAdsForItsDurationAndLogsEach) {
    TestWorld tw;
    sdk::showNotice(tw.world(), "first", false);
    sdk::showNotice(tw.world(), "second", true);
    auto* layer = tw->system<sdk::NoticeLayer>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->current(), "first");
    EXPECT_EQ(layer->waiting(), 1u);
    EXPECT_TRUE(tw.log().contains("Notice: first"));
    EXPECT_TRUE(tw.log().contains("Notice: second"));

    tw.advance(1.0);
    auto* background = tw->find("SdkNoticeLayer/Notice")->getComponent<engine::Image>();
    EXPECT_GT(background->color.a, 0.9f) << "faded in";
    EXPECT_FALSE(background->raycastTarget) << "a notice never takes a press";
    EXPECT_GT(tw->find("SdkNoticeLayer")->getComponent<engine::Canvas>()->sortingOrder,
              sdk::AdDisplay::kSortingOrder);

    // With the 1.0 s already spent this ends 0.1 s before the short duration; the next 0.2 s ends
    // 0.1 s after it, when the second notice has taken over.
    tw.advance(sdk::NoticeLayer::kShortDuration - 1.0 - 0.1);
    EXPECT_EQ(layer->current(), "first");
    tw.advance(0.2);
    EXPECT_EQ(layer->current(), "second");
    // The second notice has been up for about 0.1 s, so this stops about 0.1 s before the end of
    // its long duration.
    tw.advance(sdk::NoticeLayer::kLongDuration - 0.2);
    EXPECT_TRUE(layer->showing());
    tw.advance(0.2);
    EXPECT_FALSE(layer->showing());
    EXPECT_FALSE(tw->find("SdkNoticeLayer/Notice"));
}

}  // namespace
