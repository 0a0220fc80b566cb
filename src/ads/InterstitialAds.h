#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ads {

// Full-screen interstitials, on the persistent "AdsManager".
class InterstitialAds : public engine::Component {
public:
    std::string AdUnitId;

    // Fire and forget: returns at once, whatever the network has loaded.
    void ShowInterstitial();
};

}  // namespace ads
