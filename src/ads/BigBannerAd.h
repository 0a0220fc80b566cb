#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ads {

// The large banner in the bottom-left corner, on the persistent "BigBannerAd".
class BigBannerAd : public engine::Component {
public:
    std::string adUnitId;
    std::string Appid;

    void RequestBigBannerAd();
    // Takes the current large banner down; nothing happens without one.
    void HideBigBanner();
    // Back to the start-up scene (a button).
    void reloadScene();

    bool bannerShown() const { return bannerShown_; }

private:
    bool bannerShown_ = false;
};

}  // namespace ads
