/*
 * Initialises the first network with Appid, then requests a top banner if the static showBanner
 * still holds. The banner handle is static too, so it outlives the component that asked for it.
 */
#include "ads/BannerAd.h"

#include "ads/AdPlacement.h"
#include "ads/AdRequestJournal.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

void BannerAd::start() {
    auto& network = networksOf(*this).first();
    network.initialize(Appid);
    if (showBanner) RequestBanner();
}

void BannerAd::RequestBanner() {
    AdRequestJournal::of(world()).record("RequestBanner", world().time().time);
    bannerView = networksOf(*this).first().createBanner(adUnitId, sdk::AdSize::banner(), sdk::AdPosition::Top);
    bannerView->load(sdk::AdRequest{});
}

void BannerAd::bind(engine::Binder<BannerAd>& binder) {
    binder.field("adUnitId", &BannerAd::adUnitId).field("Appid", &BannerAd::Appid);
}

}  // namespace ads
