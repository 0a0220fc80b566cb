/*
 * Ties the ad components to string names in the type registry: the type itself, the fields that
 * can be set and the methods that can be called. The strings are matched at run time, so a changed
 * one still compiles but is no longer found by whatever uses the old name. Methods that C++ code
 * calls directly, such as the load requests and callbacks, are left out.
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
#include "engine/scene/TypeBuilder.h"

namespace ads {

void registerAdsTypes(engine::TypeRegistry& types) {
    // The ad unit field is spelled differently by class: AdUnitId here, AdUnitID and AdUnit in the
    // next two, adUnitId in the banners. Each string repeats its member exactly.
    types.add<InterstitialAds>("InterstitialAds")
        .field("AdUnitId", &InterstitialAds::AdUnitId)
        .method("ShowInterstitial", &InterstitialAds::ShowInterstitial);
    types.add<InterstitialRewarded>("InterstitialRewarded")
        .field("AdUnitID", &InterstitialRewarded::AdUnitID)
        .method("ShowRewardedInterstitialAd", &InterstitialRewarded::ShowRewardedInterstitialAd);
    // RewardPlayerPreference is the prefs key that a reward is added to and AmountOfReward is how
    // much, so both can be set per object.
    types.add<RewardedVideo>("RewardedVideo")
        .field("AdUnit", &RewardedVideo::AdUnit)
        .field("RewardPlayerPreference", &RewardedVideo::RewardPlayerPreference)
        .field("AmountOfReward", &RewardedVideo::AmountOfReward)
        .method("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo);
    // Two fallbacks end at this type: InterstitialRewarded calls ShowAd and RewardedVideo calls
    // ShowRewardedAd.
    types.add<videoAdManager>("videoAdManager")
        .field("VideoAdId", &videoAdManager::VideoAdId)
        .field("RewardPlayerPreference", &videoAdManager::RewardPlayerPreference)
        .field("AmountOfReward", &videoAdManager::AmountOfReward)
        .method("ShowAd", &videoAdManager::ShowAd)
        .method("ShowRewardedAd", &videoAdManager::ShowRewardedAd)
        .method("ShowRewardedAd_withoutReward", &videoAdManager::ShowRewardedAd_withoutReward);
    // Registered by name alone, with no field to set and no method to call through the registry.
    types.add<StartInitilaze>("StartInitilaze");
    // RequestBanner is not registered; RequestBigBannerAd is the named way in, and it also writes
    // the journal.
    types.add<BigBannerAd>("BigBannerAd")
        .field("adUnitId", &BigBannerAd::adUnitId)
        .field("Appid", &BigBannerAd::Appid)
        .method("RequestBigBannerAd", &BigBannerAd::RequestBigBannerAd)
        .method("HideBigBanner", &BigBannerAd::HideBigBanner)
        .method("reloadScene", &BigBannerAd::reloadScene);
    // showBanner is static and shared by all BannerAds, so it is not listed as a field of one
    // object.
    types.add<BannerAd>("BannerAd").field("adUnitId", &BannerAd::adUnitId).field("Appid", &BannerAd::Appid);
    types.add<AdTestLink>("AdTestLink").field("SceneName", &AdTestLink::SceneName).method("Open", &AdTestLink::Open);
    types.add<DemoScript>("DemoScript")
        .method("CallInterstitialAd", &DemoScript::CallInterstitialAd)
        .method("CallRewardedAd", &DemoScript::CallRewardedAd)
        .method("CallRewardedInterstitialAd", &DemoScript::CallRewardedInterstitialAd)
        .method("CallVideoAd", &DemoScript::CallVideoAd)
        .method("CallVideoRewardedAd", &DemoScript::CallVideoRewardedAd)
        .method("Ads_Implementation", &DemoScript::Ads_Implementation)
        .method("CallBigBannerAd", &DemoScript::CallBigBannerAd)
        .method("HideBigBannerAd", &DemoScript::HideBigBannerAd);
}

}  // namespace ads
