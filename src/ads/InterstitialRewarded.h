#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdNetworks.h"

namespace ads {

// The first network's rewarded interstitials, on "AdsManager": the second
// step of the interstitial chain. It grants nothing.
class InterstitialRewarded : public engine::Component {
public:
    static void bind(engine::Binder<InterstitialRewarded>& binder);

    std::string AdUnitID;

    // Run-time state, not scene fields.
    // The held ad; it stays held after a show until a later load replaces it.
    std::shared_ptr<sdk::RewardedInterstitial> rewardedinterstial;

    void RequestRewardedInterstitial();
    void adLoadCallback(std::shared_ptr<sdk::RewardedInterstitial> ad, const std::optional<std::string>& error);
    void ShowRewardedInterstitialAd();
    void userEarnedRewardCallback(const sdk::Reward& reward);

protected:
    void start() override;
};

}  // namespace ads
