/*
 * Adds the ad components to the engine's type registry, each under a string equal to its class
 * name. The pairs are written by hand, so a renamed class keeps its registered name until the
 * string is changed as well.
 */
#include "ads/AdsTypes.h"

#include "ads/AdTestLink.h"
#include "ads/BannerAd.h"
#include "ads/BigBannerAd.h"
#include "ads/DemoScript.h"
#include "ads/InterstitialAds.h"
#include "ads/InterstitialRewarded.h"
#include "ads/RewardedVideo.h"
#include "ads/StartInitilaze.h"
#include "ads/videoAdManager.h"
#include "engine/core/Binder.h"

namespace ads {

void registerAdsTypes(engine::TypeRegistry& types) {
    types.add<InterstitialAds>("InterstitialAds");
    types.add<InterstitialRewarded>("InterstitialRewarded");
    types.add<RewardedVideo>("RewardedVideo");
    types.add<videoAdManager>("videoAdManager");
    types.add<StartInitilaze>("StartInitilaze");
    types.add<BigBannerAd>("BigBannerAd");
    types.add<BannerAd>("BannerAd");
    types.add<AdTestLink>("AdTestLink");
    types.add<DemoScript>("DemoScript");
}

}  // namespace ads
