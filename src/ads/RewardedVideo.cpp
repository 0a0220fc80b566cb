#include "ads/RewardedVideo.h"

#include "ads/AdRequestJournal.h"

namespace ads {

void RewardedVideo::ShowRewardedVideo() {
    AdRequestJournal::of(world()).record("ShowRewardedVideo", world().time().time);
}

}  // namespace ads
