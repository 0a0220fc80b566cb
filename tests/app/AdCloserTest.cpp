/*
 * Lets the bot's AdCloser meet three kinds of full-screen ad on the simulated display, each in a
 * fresh world, and checks when the ad closes and whether it counts as completed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/AdCloser.h"
#include "sdk/SimulatedAdNetworks.h"
#include "support/TestWorld.h"

namespace {

// A full-screen ad in a window (nobody views it for the bot) and the bot's hand on it.
TEST(AdCloser, ClosesWhatCoversTheGameAsSoonAsItMayWatchingARewardedVideoToItsEnd) {
    struct Case {
        const char* what;
        bool video;
        bool rewarded;
        bool skippable;
        double length;
        bool completed;
        double closedBy;  // seconds after it showed
    };
    // Each closing time is the first moment the ad can be closed plus the bot's reaction time. The
    // rewarded video cannot be skipped, so its full 15 seconds count.
    const Case cases[] = {
        {"interstitial", false, false, false, 0.0, false, sdk::AdDisplay::kCloseAfter + game::AdCloser::kReactionSeconds},
        {"plain video, skipped", true, false, true, 12.0, false,
         sdk::AdDisplay::kSkipAfter + game::AdCloser::kReactionSeconds},
        {"rewarded video, watched", true, true, false, 15.0, true, 15.0 + game::AdCloser::kReactionSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TestWorld tw;
        auto& networks = sdk::installSimulatedAdNetworks(tw.world(), {}, {false, 1});
        auto& closer = tw->addSystem<game::AdCloser>(tw.world());
        // Stays empty until the closed callback runs, so it tells both that the ad closed and how.
        std::optional<bool> completed;
        sdk::FullScreenShow show;
        show.video = c.video;
        show.rewarded = c.rewarded;
        show.skippable = c.skippable;
        show.length = c.length;
        show.closed = [&](bool done) { completed = done; };
        ASSERT_TRUE(networks.display().present(show));
        // Measured in unscaled time, which a paused game does not hold back. The 30 second limit
        // turns an ad that stays open into a failure instead of an endless loop.
        const double shownAt = tw->time().unscaledTime;
        while (!completed && tw->time().unscaledTime - shownAt < 30.0) tw.frame();
        ASSERT_TRUE(completed.has_value()) << "nobody closed it";
        EXPECT_EQ(*completed, c.completed);
        EXPECT_NEAR(tw->time().unscaledTime - shownAt, c.closedBy, 0.1);
        EXPECT_FALSE(tw->gamePaused()) << "the game goes on";
        EXPECT_EQ(closer.closed(), 1);
    }
}

}  // namespace
