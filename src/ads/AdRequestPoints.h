#pragma once

#include "engine/core/World.h"

namespace ads {

// The request points as the screens use them: each finds its persistent
// object by name at the moment of the call. A missing object skips the
// request with one warning; the caller goes on.
void ShowInterstitial(engine::World& world);
void ShowRewardedVideo(engine::World& world);
void RequestBigBannerAd(engine::World& world);
void HideBigBanner(engine::World& world);

inline constexpr const char* kAdsManagerName = "AdsManager";
inline constexpr const char* kBigBannerName = "BigBannerAd";

}  // namespace ads
