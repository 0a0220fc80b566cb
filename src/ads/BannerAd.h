#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdNetworks.h"

namespace ads {

// The top banner. Requested when a BannerAd starts while showBanner holds;
// never taken down in a run.
class BannerAd : public engine::Component {
public:
    static void bind(engine::Binder<BannerAd>& binder);

    std::string adUnitId;
    // True at app start; screens leading back to the main menu clear it.
    static inline bool showBanner = true;
    static inline std::shared_ptr<sdk::Banner> bannerView;
    std::string Appid;

    void RequestBanner();

protected:
    void start() override;
};

}  // namespace ads
