#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdNetworks.h"

namespace ads {

// Rewarded videos, on the persistent "AdsManager": the first network's
// video, else the second network's "rewardedVideo", else a notice. A video
// seen to its end adds AmountOfReward to the preference key.
class RewardedVideo : public engine::Component {
public:
    static void bind(engine::Binder<RewardedVideo>& binder);

    std::string AdUnit;
    std::string RewardPlayerPreference;
    std::int32_t AmountOfReward = 0;

    // Run-time state, not scene fields.
    std::shared_ptr<sdk::RewardedVideoAd> rewardBasedVideo;

    void RequestRewardBasedVideo();
    // Fire and forget: the reward, if any, comes when a video ends.
    void ShowRewardedVideo();

    void HandleRewardBasedVideoLoaded(sdk::RewardedVideoAd& sender);
    void HandleRewardBasedVideoFailedToLoad(sdk::RewardedVideoAd& sender, const std::string& message);
    void HandleRewardBasedVideoOpened(sdk::RewardedVideoAd& sender);
    void HandleRewardBasedVideoStarted(sdk::RewardedVideoAd& sender);
    void HandleRewardBasedVideoRewarded(sdk::RewardedVideoAd& sender, const sdk::Reward& reward);
    void HandleRewardBasedVideoClosed(sdk::RewardedVideoAd& sender);
    void HandleRewardBasedVideoLeftApplication(sdk::RewardedVideoAd& sender);

protected:
    void start() override;
};

}  // namespace ads
