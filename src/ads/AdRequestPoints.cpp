#include "ads/AdRequestPoints.h"

#include "ads/BigBannerAd.h"
#include "ads/InterstitialAds.h"
#include "ads/RewardedVideo.h"

namespace ads {

namespace {
template <class Placement>
Placement* placementOn(engine::World& world, const char* objectName, const char* request) {
    engine::GameObject* object = world.find(objectName);
    Placement* placement = object ? object->getComponent<Placement>() : nullptr;
    if (!placement)
        world.log().warning(std::string("Ads: [") + objectName + "] not found; " + request + " skipped");
    return placement;
}
}  // namespace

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

}  // namespace ads
