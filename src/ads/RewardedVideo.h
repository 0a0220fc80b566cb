#pragma once

#include "engine/core/Component.h"

namespace ads {

// Rewarded videos, on the persistent "AdsManager".
class RewardedVideo : public engine::Component {
public:
    // Fire and forget: the reward, if any, comes when a video ends.
    void ShowRewardedVideo();
};

}  // namespace ads
