#include "ads/BannerAd.h"

#include "ads/AdRequestJournal.h"
#include "engine/core/World.h"

namespace ads {

void BannerAd::start() {
    if (showBanner) RequestBanner();
}

void BannerAd::RequestBanner() { AdRequestJournal::of(world()).record("RequestBanner", world().time().time); }

}  // namespace ads
