#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdNetworks.h"

namespace ads {

// The large banner in the bottom-left corner, on the persistent "BigBannerAd".
class BigBannerAd : public engine::Component {
public:
    static void bind(engine::Binder<BigBannerAd>& binder);

    std::string adUnitId;
    std::string Appid;

    // Run-time state, not scene fields.
    // The current large banner; kept after it is destroyed.
    std::shared_ptr<sdk::Banner> bannerView;
    sdk::AdRequest request;

    void RequestBigBannerAd();
    // A new medium rectangle becomes the current banner and loads.
    void RequestBanner();
    // Takes the current large banner down; nothing happens without one.
    void HideBigBanner();
    // Back to the start-up scene (a button).
    void reloadScene();

protected:
    void start() override;
};

}  // namespace ads
