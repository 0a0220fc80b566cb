#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AdNetworks.h"

namespace ads {

// The game's side of the second network, on "AdsManager": its plain videos
// (step 3 of the interstitial chain) and its rewarded placement (step 2 of
// the rewarded chain).
class videoAdManager : public engine::Component {
public:
    static void bind(engine::Binder<videoAdManager>& binder);

    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr const char* kNoVideo = "No Video is Availble";
    static constexpr const char* kRewardAdded = "Reward is Added";
    static constexpr const char* kRewardGone = "Reward is Gone Because You Skip the Video";
    static constexpr const char* kShowFailed = "The ad failed to be shown.";
    static constexpr const char* kSkipped = "The ad was skipped before reaching the end.";
    static constexpr const char* kShown = "The ad was successfully shown.";

    std::string VideoAdId;
    std::string RewardPlayerPreference;
    std::int32_t AmountOfReward = 0;

    // The default video, else the promotion panel.
    void ShowAd();
    // "rewardedVideo" with the reward, else the notice that there is none.
    void ShowRewardedAd();
    void HandleShowResult(sdk::ShowResult result);
    // "rewardedVideo" without a reward, else ShowAd.
    void ShowRewardedAd_withoutReward();
    void HandleShowResult_withoutReward(sdk::ShowResult result);
    bool CheckVideo();
    bool CheckRewardedVideo();

protected:
    void start() override;

private:
    sdk::VideoAdNetwork& network() const;
};

}  // namespace ads
