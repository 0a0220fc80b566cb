/*
 * Tests how the ad settings text is parsed: comma-separated items, applied from left to right,
 * that set what a kind of ad answers and how it ends, plus a latency. Accepted texts go through a
 * helper that reports a failed parse; rejected ones come from a table and are matched by part of
 * their error message.
 */
#include <gtest/gtest.h>

#include "sdk/AdSettings.h"

namespace {

using sdk::AdKind;
using sdk::AdSettings;
using sdk::Ending;
using sdk::Fill;

AdSettings parsed(const char* text) {
    std::string error;
    auto s = AdSettings::parse(text, error);
    EXPECT_TRUE(s) << text << ": " << error;
    // After a failed parse the defaults are returned, so the test reports the failure and carries
    // on instead of reading an empty optional.
    return s.value_or(AdSettings{});
}

TEST(AdSettings, NamedKindsServeAndEveryOtherKindIsEmpty) {
    // The first item gives both an answer and an ending; the second leaves the ending out.
    const AdSettings s = parsed("second.rewardedVideo=fill:skip,first.interstitial=fail");
    EXPECT_FALSE(s.field);
    EXPECT_EQ(s.of(AdKind::SecondRewardedVideo).fill, Fill::Fill);
    EXPECT_EQ(s.of(AdKind::SecondRewardedVideo).ending, Ending::Skip);
    EXPECT_EQ(s.of(AdKind::Interstitial).fill, Fill::Fail);
    EXPECT_EQ(s.of(AdKind::Interstitial).ending, Ending::Finish) << "the default ending";
    for (AdKind k : {AdKind::Banner, AdKind::BigBanner, AdKind::RewardedInterstitial, AdKind::RewardedVideo,
                     AdKind::Video})
        EXPECT_EQ(s.of(k).fill, Fill::Empty) << sdk::nameOf(k);
}

TEST(AdSettings, NoneAllAndLatencyCombineLeftToRight) {
    // The later item wins: all fills the video kind first, then second.video=empty empties it
    // again.
    const AdSettings all = parsed("all,second.video=empty,latency=0.25");
    EXPECT_EQ(all.of(AdKind::Banner).fill, Fill::Fill);
    EXPECT_EQ(all.of(AdKind::Video).fill, Fill::Empty);
    EXPECT_DOUBLE_EQ(*all.latency, 0.25);

    const AdSettings none = parsed("latency=3,none");
    EXPECT_FALSE(none.field);
    EXPECT_DOUBLE_EQ(*none.latency, 3.0) << "none keeps the latency";
    for (const auto& k : none.kinds) EXPECT_EQ(k.fill, Fill::Empty);

    const AdSettings latencyOnly = parsed("latency=0");
    EXPECT_TRUE(latencyOnly.field) << "no kind named: the field mix, at that latency";
    EXPECT_DOUBLE_EQ(*latencyOnly.latency, 0.0);
}

TEST(AdSettings, RejectsWhatItCannotUseWithAMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Kind names are case-sensitive: second.rewardedVideo parses in the first test,
    // second.rewardedvideo is refused here.
    const Case cases[] = {
        {"", "no ad settings given"},
        {"first.popup=fill", "unknown ad kind 'first.popup'"},
        {"second.rewardedvideo=fill", "unknown ad kind 'second.rewardedvideo'"},
        {"first.interstitial=maybe", "'first.interstitial=maybe' needs =fill, =empty or =fail"},
        {"first.interstitial", "'first.interstitial' needs =fill, =empty or =fail"},
        {"second.video=fill:later", "a video ends with finish, close, skip or fail"},
        {"first.banner=fill:skip", "banners take no ending"},
        {"latency=-1", "'latency=-1' needs a number of seconds"},
        {"latency=soon", "'latency=soon' needs a number of seconds"},
        {"none,,all", "an empty item"},
    };
    for (const Case& c : cases) {
        // New for each case, so a message left by the previous one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(AdSettings::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
