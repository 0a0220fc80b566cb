#include "ads/InterstitialAds.h"

#include "ads/AdRequestJournal.h"

namespace ads {

void InterstitialAds::ShowInterstitial() { AdRequestJournal::of(world()).record("ShowInterstitial", world().time().time); }

}  // namespace ads
