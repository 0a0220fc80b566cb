/*
 * Plays the second network's videos and turns their results into notices, log lines and coins.
 * Every show first asks whether its video is ready and otherwise takes a fallback: the promotion
 * panel, a notice or ShowAd. The two rewarded calls play the same placement and differ in the
 * handler they pass, which decides whether the player is paid. No load is requested here; start
 * only initialises the network.
 */
#include "ads/videoAdManager.h"

#include "ads/AdPlacement.h"
#include "ads/AdRequestPoints.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "sdk/NoticeLayer.h"

namespace ads {

namespace {
// Notices of the ad layer always use the short duration.
void notice(engine::World& world, const char* text) { sdk::showNotice(world, text, false); }

// Wraps a member function, chosen at compile time, as the network's result callback. The Ref is
// tested when the result arrives, so a manager that is gone by then is not called.
template <void (videoAdManager::*Handler)(sdk::ShowResult)>
sdk::ShowOptions resultTo(videoAdManager& manager) {
    return {[self = engine::Ref<videoAdManager>(manager)](sdk::ShowResult result) {
        if (self) (self.get()->*Handler)(result);
    }};
}
}  // namespace

sdk::VideoAdNetwork& videoAdManager::network() const { return networksOf(*this).second(); }

void videoAdManager::start() {
    if (leavingAsDuplicate(*this)) return;
    network().initialize(VideoAdId, false);
}

void videoAdManager::ShowAd() {
    if (network().isReady()) {
        // Shown without options, so no handler here learns how the video ended.
        network().show();
        return;
    }
    ShowPromotionPanel(world());
}

void videoAdManager::ShowRewardedAd() {
    // Asks for this placement by name; a ready default video does not count.
    if (!network().isReady(kRewardedPlacement)) {
        notice(world(), kNoVideo);
        return;
    }
    network().show(kRewardedPlacement, resultTo<&videoAdManager::HandleShowResult>(*this));
}

// Pays only for Finished. A skipped video costs the player the reward and says so in a notice,
// while a failed one leaves just an error in the log.
void videoAdManager::HandleShowResult(sdk::ShowResult result) {
    switch (result) {
        case sdk::ShowResult::Failed:
            world().log().error(kShowFailed);
            return;
        case sdk::ShowResult::Skipped:
            notice(world(), kRewardGone);
            world().log().info(kSkipped);
            return;
        case sdk::ShowResult::Finished: {
            notice(world(), kRewardAdded);
            auto& prefs = world().prefs();
            // With 30 stored and an AmountOfReward of 20, this writes 50; a key without a value
            // counts from 0.
            prefs.write(RewardPlayerPreference, prefs.read(RewardPlayerPreference, 0) + AmountOfReward);
            world().log().info(kShown);
            return;
        }
    }
}

void videoAdManager::ShowRewardedAd_withoutReward() {
    if (network().isReady(kRewardedPlacement)) {
        network().show(kRewardedPlacement, resultTo<&videoAdManager::HandleShowResult_withoutReward>(*this));
        return;
    }
    // Looked up by name, so ShowAd runs on the component of kAdsManagerName even if another
    // instance got this call.
    if (auto* manager = placementOn<videoAdManager>(world(), kAdsManagerName, "ShowAd")) manager->ShowAd();
}

// Logs the same texts as HandleShowResult but touches neither notices nor preferences.
void videoAdManager::HandleShowResult_withoutReward(sdk::ShowResult result) {
    switch (result) {
        case sdk::ShowResult::Failed: world().log().error(kShowFailed); return;
        case sdk::ShowResult::Skipped: world().log().info(kSkipped); return;
        case sdk::ShowResult::Finished: world().log().info(kShown); return;
    }
}

// Covers the default video that ShowAd plays; CheckRewardedVideo covers the rewarded placement.
bool videoAdManager::CheckVideo() { return network().isReady(); }
bool videoAdManager::CheckRewardedVideo() { return network().isReady(kRewardedPlacement); }

// The checks and result handlers are not bound, so they have no name for scene data to call.
void videoAdManager::bind(engine::Binder<videoAdManager>& binder) {
    binder.field("VideoAdId", &videoAdManager::VideoAdId)
        .field("RewardPlayerPreference", &videoAdManager::RewardPlayerPreference)
        .field("AmountOfReward", &videoAdManager::AmountOfReward)
        .method("ShowAd", &videoAdManager::ShowAd)
        .method("ShowRewardedAd", &videoAdManager::ShowRewardedAd)
        .method("ShowRewardedAd_withoutReward", &videoAdManager::ShowRewardedAd_withoutReward);
}

}  // namespace ads
