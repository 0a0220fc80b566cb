/*
 * Forwards the test screen's buttons to the ad placements and keeps no state of its own. The
 * interstitial, rewarded and large-banner buttons use the shared request functions; the other
 * three look up their component on kAdsManagerName and call it directly. When that lookup gives
 * null, the button does nothing.
 */
#include "ads/DemoScript.h"

#include "ads/AdRequestPoints.h"
#include "ads/InterstitialAds.h"
#include "ads/InterstitialRewarded.h"
#include "ads/RewardedVideo.h"
#include "ads/videoAdManager.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

void DemoScript::CallInterstitialAd() { ShowInterstitial(world()); }

void DemoScript::CallRewardedAd() { ShowRewardedVideo(world()); }

void DemoScript::CallRewardedInterstitialAd() {
    // Enters the interstitial chain at its second step, passing over InterstitialAds.
    if (auto* p = placementOn<InterstitialRewarded>(world(), kAdsManagerName, "ShowRewardedInterstitialAd"))
        p->ShowRewardedInterstitialAd();
}

void DemoScript::CallVideoAd() {
    // Enters at the third step: a plain video, or the promotion panel when none is ready.
    if (auto* p = placementOn<videoAdManager>(world(), kAdsManagerName, "ShowAd")) p->ShowAd();
}

void DemoScript::CallVideoRewardedAd() {
    // Passes over the first network's rewarded video.
    if (auto* p = placementOn<videoAdManager>(world(), kAdsManagerName, "ShowRewardedAd")) p->ShowRewardedAd();
}

void DemoScript::Ads_Implementation() {
    // Neither call returns a result, so the rewarded request follows whatever became of the
    // interstitial one.
    CallInterstitialAd();
    CallRewardedAd();
}

void DemoScript::CallBigBannerAd() { RequestBigBannerAd(world()); }

void DemoScript::HideBigBannerAd() { HideBigBanner(world()); }

void DemoScript::bind(engine::Binder<DemoScript>& binder) {
    binder.method("CallInterstitialAd", &DemoScript::CallInterstitialAd)
        .method("CallRewardedAd", &DemoScript::CallRewardedAd)
        .method("CallRewardedInterstitialAd", &DemoScript::CallRewardedInterstitialAd)
        .method("CallVideoAd", &DemoScript::CallVideoAd)
        .method("CallVideoRewardedAd", &DemoScript::CallVideoRewardedAd)
        .method("Ads_Implementation", &DemoScript::Ads_Implementation)
        .method("CallBigBannerAd", &DemoScript::CallBigBannerAd)
        .method("HideBigBannerAd", &DemoScript::HideBigBannerAd);
}

}  // namespace ads
