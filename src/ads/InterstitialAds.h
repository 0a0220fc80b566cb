#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdNetworks.h"

namespace ads {

// Full-screen interstitials of the first network, on the persistent
// "AdsManager": the entry of the interstitial chain.
class InterstitialAds : public engine::Component {
public:
    static void bind(engine::Binder<InterstitialAds>& binder);

    std::string AdUnitId;

    // Run-time state, not scene fields.
    std::shared_ptr<sdk::Interstitial> interstitial;

    // A new interstitial replaces the current one and loads. A failed load
    // is not retried: only a show asks again.
    void RequestInterstitial();
    // Fire and forget: the loaded interstitial, else the chain's next step.
    void ShowInterstitial();

protected:
    void start() override;
};

}  // namespace ads
