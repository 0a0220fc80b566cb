#pragma once

#include <string>

#include "engine/core/World.h"

namespace ads {

// The request points as the screens use them: each finds its persistent
// object by name at the moment of the call. A missing object skips the
// request with one warning; the caller goes on.
void ShowInterstitial(engine::World& world);
void ShowRewardedVideo(engine::World& world);
void RequestBigBannerAd(engine::World& world);
void HideBigBanner(engine::World& world);

// The end of the interstitial chain: the promotion panel's ShowInterstitial
// on the persistent "Interstitial", called by its registered name so that
// the ads need nothing of the promotion code. Without the object or the
// component nothing is shown and nothing is said.
void ShowPromotionPanel(engine::World& world);

inline constexpr const char* kAdsManagerName = "AdsManager";
inline constexpr const char* kBigBannerName = "BigBannerAd";
inline constexpr const char* kPromotionPanelName = "Interstitial";
inline constexpr const char* kPromotionPanelType = "Kelbo_Ads";

// The placement on a persistent object, or nullptr with one warning.
template <class Placement>
Placement* placementOn(engine::World& world, const char* objectName, const char* request) {
    engine::GameObject* object = world.find(objectName);
    Placement* placement = object ? object->getComponent<Placement>() : nullptr;
    if (!placement)
        world.log().warning(std::string("Ads: [") + objectName + "] not found; " + request + " skipped");
    return placement;
}

}  // namespace ads
