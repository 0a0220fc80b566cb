#include "ads/BigBannerAd.h"

#include "ads/AdRequestJournal.h"
#include "engine/core/World.h"

namespace ads {

void BigBannerAd::RequestBigBannerAd() {
    AdRequestJournal::of(world()).record("RequestBigBannerAd", world().time().time);
    bannerShown_ = true;
}

void BigBannerAd::HideBigBanner() {
    AdRequestJournal::of(world()).record("HideBigBanner", world().time().time);
    bannerShown_ = false;
}

void BigBannerAd::reloadScene() { world().loadScene(0); }

}  // namespace ads
