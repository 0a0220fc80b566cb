/*
 * Runs the first network's rewarded video as a cycle: start attaches the handlers and loads, a
 * show plays what is loaded, and closing it loads the next. One video object serves all loads, so
 * the handlers are attached just once. Coins are added only in the rewarded handler; showing or
 * closing a video pays nothing. When no video is loaded, the request goes to videoAdManager.
 */
#include "ads/RewardedVideo.h"

#include <sstream>

#include "ads/AdPlacement.h"
#include "ads/AdRequestJournal.h"
#include "ads/AdRequestPoints.h"
#include "ads/videoAdManager.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

namespace {
// The network's amount as a plain decimal: 10, 2.5.
std::string decimal(double amount) {
    // Default stream format: six significant digits and no trailing zeros, so 1234567 comes out as
    // 1.23457e+06.
    std::ostringstream out;
    out << amount;
    return out.str();
}
}  // namespace

void RewardedVideo::start() {
    // Must come before the handlers are attached: two placements listening to the same video would
    // each add the reward.
    if (leavingAsDuplicate(*this)) return;
    rewardBasedVideo = networksOf(*this).first().rewardedVideo();
    sdk::RewardedVideoAd& video = *rewardBasedVideo;
    // Bound to this component: a destroyed placement is never called.
    video.loaded.add(*this, [this](auto& sender) { HandleRewardBasedVideoLoaded(sender); });
    video.failedToLoad.add(*this, [this](auto& sender, const auto& m) { HandleRewardBasedVideoFailedToLoad(sender, m); });
    video.opening.add(*this, [this](auto& sender) { HandleRewardBasedVideoOpened(sender); });
    video.started.add(*this, [this](auto& sender) { HandleRewardBasedVideoStarted(sender); });
    video.rewarded.add(*this, [this](auto& sender, const auto& r) { HandleRewardBasedVideoRewarded(sender, r); });
    video.closed.add(*this, [this](auto& sender) { HandleRewardBasedVideoClosed(sender); });
    video.leftApplication.add(*this, [this](auto& sender) { HandleRewardBasedVideoLeftApplication(sender); });
    // Comes after the handlers, so that even a load answered at once finds them in place.
    RequestRewardBasedVideo();
}

void RewardedVideo::RequestRewardBasedVideo() {
    // The pointer is empty until start has passed its duplicate check; a request before that does
    // nothing.
    if (rewardBasedVideo) rewardBasedVideo->load(sdk::AdRequest{}, AdUnit);
}

void RewardedVideo::ShowRewardedVideo() {
    // One entry per request, whichever network ends up serving it.
    AdRequestJournal::of(world()).record("ShowRewardedVideo", world().time().time);
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        // No new load here, unlike in InterstitialAds: the same object is still playing, and the
        // closed handler loads it again.
        rewardBasedVideo->show();
        return;
    }
    // On this path videoAdManager pays from its own key and amount; the fields of this component
    // play no part.
    if (auto* manager = placementOn<videoAdManager>(world(), kAdsManagerName, "ShowRewardedAd"))
        manager->ShowRewardedAd();
}

void RewardedVideo::HandleRewardBasedVideoLoaded(sdk::RewardedVideoAd&) {
    world().log().info("HandleRewardBasedVideoLoaded event received");
}

// A failed load is not retried: the next load follows a closed video.
void RewardedVideo::HandleRewardBasedVideoFailedToLoad(sdk::RewardedVideoAd&, const std::string& message) {
    world().log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void RewardedVideo::HandleRewardBasedVideoOpened(sdk::RewardedVideoAd&) {
    world().log().info("HandleRewardBasedVideoOpened event received");
}

void RewardedVideo::HandleRewardBasedVideoStarted(sdk::RewardedVideoAd&) {
    world().log().info("HandleRewardBasedVideoStarted event received");
}

void RewardedVideo::HandleRewardBasedVideoRewarded(sdk::RewardedVideoAd&, const sdk::Reward& reward) {
    // The network's amount and type go no further than this log line.
    world().log().info("HandleRewardBasedVideoRewarded event received for " + decimal(reward.amount) + " " +
                       reward.type);
    // The game's own amount, not the network's.
    auto& prefs = world().prefs();
    // Read, add, write back, with 0 as the fallback for the read: 100 stored and an AmountOfReward
    // of 50 make 150.
    prefs.write(RewardPlayerPreference, prefs.read(RewardPlayerPreference, 0) + AmountOfReward);
}

void RewardedVideo::HandleRewardBasedVideoClosed(sdk::RewardedVideoAd&) {
    world().log().info("HandleRewardBasedVideoClosed event received");
    // Runs on every close, whether or not the reward was earned, so a video given up early is
    // replaced as well.
    RequestRewardBasedVideo();
}

void RewardedVideo::HandleRewardBasedVideoLeftApplication(sdk::RewardedVideoAd&) {
    world().log().info("HandleRewardBasedVideoLeftApplication event received");
}

void RewardedVideo::bind(engine::Binder<RewardedVideo>& binder) {
    binder.field("AdUnit", &RewardedVideo::AdUnit)
        .field("RewardPlayerPreference", &RewardedVideo::RewardPlayerPreference)
        .field("AmountOfReward", &RewardedVideo::AmountOfReward)
        .method("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo);
}

}  // namespace ads
