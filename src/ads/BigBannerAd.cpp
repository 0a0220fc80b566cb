/*
 * Puts up a medium rectangle on request and takes it down again. Starting only initialises the
 * network; no banner is created until a request comes. RequestBigBannerAd writes the journal entry
 * and leaves the creating and loading to RequestBanner, so a direct call of the latter goes
 * unrecorded.
 */
#include "ads/BigBannerAd.h"

#include "ads/AdPlacement.h"
#include "ads/AdRequestJournal.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace ads {

void BigBannerAd::start() {
    if (leavingAsDuplicate(*this)) return;
    networksOf(*this).first().initialize(Appid);
}

void BigBannerAd::RequestBigBannerAd() {
    AdRequestJournal::of(world()).record("RequestBigBannerAd", world().time().time);
    RequestBanner();
}

void BigBannerAd::RequestBanner() {
    bannerView = networksOf(*this).first().createBanner(adUnitId, sdk::AdSize::mediumRectangle(),
                                                        sdk::AdPosition::BottomLeft);
    request = sdk::AdRequest{};
    bannerView->load(request);
}

void BigBannerAd::HideBigBanner() {
    // Recorded before the check, so a hide with no banner up is in the journal too.
    AdRequestJournal::of(world()).record("HideBigBanner", world().time().time);
    if (bannerView) bannerView->destroy();
}

void BigBannerAd::reloadScene() { world().loadScene(0); }

void BigBannerAd::bind(engine::Binder<BigBannerAd>& binder) {
    binder.field("adUnitId", &BigBannerAd::adUnitId)
        .field("Appid", &BigBannerAd::Appid)
        .method("RequestBigBannerAd", &BigBannerAd::RequestBigBannerAd)
        .method("HideBigBanner", &BigBannerAd::HideBigBanner)
        .method("reloadScene", &BigBannerAd::reloadScene);
}

}  // namespace ads
