#pragma once

#include "engine/core/Component.h"

namespace ads {

// The ad test screen's buttons: each reaches one request of "AdsManager".
class DemoScript : public engine::Component {
public:
    static void bind(engine::Binder<DemoScript>& binder);

    void CallInterstitialAd();
    void CallRewardedAd();
    void CallRewardedInterstitialAd();
    void CallVideoAd();
    void CallVideoRewardedAd();
    void Ads_Implementation();
    // The large banner's two request points, for the same screen.
    void CallBigBannerAd();
    void HideBigBannerAd();
};

}  // namespace ads
