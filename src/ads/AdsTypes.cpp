#include "ads/AdsTypes.h"

#include "ads/BannerAd.h"
#include "ads/BigBannerAd.h"
#include "ads/InterstitialAds.h"
#include "ads/RewardedVideo.h"
#include "engine/scene/TypeBuilder.h"

namespace ads {

void registerAdsTypes(engine::TypeRegistry& types) {
    types.add<InterstitialAds>("InterstitialAds")
        .field("AdUnitId", &InterstitialAds::AdUnitId)
        .method("ShowInterstitial", &InterstitialAds::ShowInterstitial);
    types.add<RewardedVideo>("RewardedVideo").method("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo);
    types.add<BigBannerAd>("BigBannerAd")
        .field("adUnitId", &BigBannerAd::adUnitId)
        .field("Appid", &BigBannerAd::Appid)
        .method("RequestBigBannerAd", &BigBannerAd::RequestBigBannerAd)
        .method("HideBigBanner", &BigBannerAd::HideBigBanner)
        .method("reloadScene", &BigBannerAd::reloadScene);
    types.add<BannerAd>("BannerAd").field("adUnitId", &BannerAd::adUnitId).field("Appid", &BannerAd::Appid);
}

}  // namespace ads
