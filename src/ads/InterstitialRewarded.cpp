/*
 * Holds one rewarded interstitial and passes the show request to videoAdManager while it has none.
 * The ad is not returned by the load call but handed to adLoadCallback, which stores it for the
 * next show. Each show asks for a successor.
 */
#include "ads/InterstitialRewarded.h"

#include "ads/AdPlacement.h"
#include "ads/AdRequestPoints.h"
#include "ads/videoAdManager.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

void InterstitialRewarded::start() {
    if (leavingAsDuplicate(*this)) return;
    RequestRewardedInterstitial();
}

void InterstitialRewarded::RequestRewardedInterstitial() {
    // The callback holds a Ref and tests it, so a result that arrives after the component is gone
    // is dropped instead of reaching a dead object.
    networksOf(*this).first().loadRewardedInterstitial(
        AdUnitID, sdk::AdRequest{}, [self = engine::Ref<InterstitialRewarded>(this)](auto ad, auto error) {
            if (self) self->adLoadCallback(std::move(ad), error);
        });
}

void InterstitialRewarded::adLoadCallback(std::shared_ptr<sdk::RewardedInterstitial> ad,
                                          const std::optional<std::string>& error) {
    // An error leaves the held ad as it was: null after a failed first load, the earlier ad after
    // a later one.
    if (!error) rewardedinterstial = std::move(ad);
}

void InterstitialRewarded::ShowRewardedInterstitialAd() {
    if (rewardedinterstial) {
        rewardedinterstial->show([self = engine::Ref<InterstitialRewarded>(this)](const sdk::Reward& reward) {
            if (self) self->userEarnedRewardCallback(reward);
        });
        // Requested at once, without waiting for the reward callback.
        RequestRewardedInterstitial();
        return;
    }
    // Reached while no load has delivered an ad.
    if (auto* next = placementOn<videoAdManager>(world(), kAdsManagerName, "ShowAd")) next->ShowAd();
}

// This placement pays nothing: only rewarded videos add coins.
void InterstitialRewarded::userEarnedRewardCallback(const sdk::Reward&) {}

void InterstitialRewarded::bind(engine::Binder<InterstitialRewarded>& binder) {
    binder.field("AdUnitID", &InterstitialRewarded::AdUnitID)
        .method("ShowRewardedInterstitialAd", &InterstitialRewarded::ShowRewardedInterstitialAd);
}

}  // namespace ads
