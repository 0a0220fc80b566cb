/*
 * Turns a plain call from a screen into a call on a component of a named persistent object.
 * Nothing is cached, so an object that was replaced since the last call is found afresh. The four
 * placement requests go through placementOn, which warns on a miss, while the promotion panel is
 * reached by type and method names and stays silent.
 */
#include "ads/AdRequestPoints.h"

#include "ads/BigBannerAd.h"
#include "ads/InterstitialAds.h"
#include "ads/RewardedVideo.h"

namespace ads {

void ShowInterstitial(engine::World& world) {
    if (auto* p = placementOn<InterstitialAds>(world, kAdsManagerName, "ShowInterstitial")) p->ShowInterstitial();
}

void ShowRewardedVideo(engine::World& world) {
    if (auto* p = placementOn<RewardedVideo>(world, kAdsManagerName, "ShowRewardedVideo")) p->ShowRewardedVideo();
}

void RequestBigBannerAd(engine::World& world) {
    if (auto* p = placementOn<BigBannerAd>(world, kBigBannerName, "RequestBigBannerAd")) p->RequestBigBannerAd();
}

void HideBigBanner(engine::World& world) {
    if (auto* p = placementOn<BigBannerAd>(world, kBigBannerName, "HideBigBanner")) p->HideBigBanner();
}

void ShowPromotionPanel(engine::World& world) {
    engine::GameObject* panel = world.find(kPromotionPanelName);
    if (!panel) return;
    for (std::size_t i = 0; i < panel->componentCount(); ++i) {
        engine::Component& component = panel->component(i);
        // Compared by registered name, so the panel's header is not needed here.
        if (component.typeName() != kPromotionPanelType) continue;
        if (const engine::MethodInfo* show = component.typeInfo().method("ShowInterstitial")) {
            show->call(component, {});
            return;
        }
    }
}

}  // namespace ads
