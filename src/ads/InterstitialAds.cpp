/*
 * Keeps one interstitial requested ahead of need. Starting asks for the first; a show uses it and
 * asks for the next. When none is loaded, the show request moves on to InterstitialRewarded.
 */
#include "ads/InterstitialAds.h"

#include "ads/AdPlacement.h"
#include "ads/AdRequestJournal.h"
#include "ads/AdRequestPoints.h"
#include "ads/InterstitialRewarded.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

void InterstitialAds::start() {
    if (leavingAsDuplicate(*this)) return;
    RequestInterstitial();
}

void InterstitialAds::RequestInterstitial() {
    interstitial = networksOf(*this).first().createInterstitial(AdUnitId);
    interstitial->load(sdk::AdRequest{});
}

void InterstitialAds::ShowInterstitial() {
    // Recorded before the choice, so a request that falls through to the next step is counted too.
    AdRequestJournal::of(world()).record("ShowInterstitial", world().time().time);
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        // Asked for without waiting for the shown ad to close; the new object takes over the
        // handle.
        RequestInterstitial();
        return;
    }
    if (auto* next = placementOn<InterstitialRewarded>(world(), kAdsManagerName, "ShowRewardedInterstitialAd"))
        next->ShowRewardedInterstitialAd();
}

void InterstitialAds::bind(engine::Binder<InterstitialAds>& binder) {
    binder.field("AdUnitId", &InterstitialAds::AdUnitId).method("ShowInterstitial", &InterstitialAds::ShowInterstitial);
}

}  // namespace ads
