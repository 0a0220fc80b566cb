/*
 * Checks that pausing the game stops game time and the game's hooks and routines while objects
 * marked to run on keep ticking in real time. Two identical counting components, one under an
 * ordinary root and one under a root that runs while paused, live in the same world, and the first
 * test compares their counts from before, during and after a hold. The other tests cover how
 * several holds overlap and how a delayed destruction waits out a pause.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// Counts its frame hooks and the steps of a game-time and a real-time routine.
struct Counts {
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;
    int gameWaits = 0;
    int realWaits = 0;
};

class Ticker : public engine::Component, public Counts {
public:
    // Copies only the counters out of the component, so the snapshot stays fixed while later
    // frames go on counting.
    Counts counts() const { return *this; }

protected:
    void start() override {
        startRoutine(onGameTime());
        startRoutine(onRealTime());
    }
    void update() override { ++updates; }
    void lateUpdate() override { ++lateUpdates; }
    void fixedUpdate() override { ++fixedUpdates; }

private:
    engine::Routine onGameTime() {
        for (;;) {
            co_await engine::WaitSeconds{0.5};
            ++gameWaits;
        }
    }
    engine::Routine onRealTime() {
        for (;;) {
            co_await engine::WaitRealSeconds{0.5};
            ++realWaits;
        }
    }
};

struct GamePause : ::testing::Test {
    // Must stay declared before the tickers, because add() creates objects in it while those
    // members are being initialized.
    TestWorld tw;
    Ticker& game = add("Game", false);
    Ticker& ad = add("Ad", true);

    GamePause() { tw.frame(); }
    Ticker& add(const char* name, bool runsWhilePaused) {
        engine::GameObject& root = tw->createObject(name);
        root.setRunsWhilePaused(runsWhilePaused);
        // A child runs (or stands still) with its parent.
        return tw->createObject("Child", &root).addComponent<Ticker>();
    }
};

TEST_F(GamePause, GameTimeAndEveryHookOfTheGameStandStillWhileTheAdRunsOnRealTime) {
    tw->setTimeScale(0.5);
    tw.advance(1.0);
    const double time = tw->time().time;
    const Counts before = game.counts();
    const Counts adBefore = ad.counts();
    {
        engine::GamePause pause = tw->pauseGame();
        EXPECT_TRUE(tw->gamePaused());
        tw.advance(2.0);
        EXPECT_DOUBLE_EQ(tw->time().time, time);
        EXPECT_EQ(tw->time().deltaTime, 0.0);
        EXPECT_DOUBLE_EQ(tw->timeScale(), 0.5) << "the pause leaves the scale as it was";
        EXPECT_EQ(game.updates, before.updates);
        EXPECT_EQ(game.lateUpdates, before.lateUpdates);
        EXPECT_EQ(game.fixedUpdates, before.fixedUpdates);
        EXPECT_EQ(game.gameWaits, before.gameWaits);
        EXPECT_EQ(game.realWaits, before.realWaits) << "the game's real-time waits hold too";
        // Two real seconds at 60 frames a second make 120 updates, and one real-time step per 0.5
        // s makes the 4 waits below.
        EXPECT_EQ(ad.updates - adBefore.updates, 120);
        EXPECT_EQ(ad.lateUpdates - adBefore.lateUpdates, 120);
        EXPECT_EQ(ad.realWaits - adBefore.realWaits, 4);
        EXPECT_EQ(ad.gameWaits, adBefore.gameWaits) << "game time does not pass for the ad either";
    }
    EXPECT_FALSE(tw->gamePaused());
    // Game time goes on from where it stood: the next half second of game
    // time (one real second at 0.5) brings exactly one more game-time step.
    tw.advance(1.0);
    EXPECT_NEAR(tw->time().time, time + 0.5, 1e-9);
    EXPECT_EQ(game.gameWaits, before.gameWaits + 1);
    EXPECT_EQ(game.updates, before.updates + 60);
}

TEST_F(GamePause, HoldsCountAndEndWithTheirOwners) {
    engine::GamePause first = tw->pauseGame();
    engine::GamePause second = tw->pauseGame();
    first.release();
    // Releasing twice must give up one hold only; if it counted again, it would use up the hold of
    // second and end the pause.
    first.release();
    EXPECT_TRUE(tw->gamePaused()) << "one hold is still alive";
    engine::GamePause moved = std::move(second);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(tw->gamePaused());
    // Assigning an empty hold over a live one ends the live one, which is the last here.
    moved = engine::GamePause();
    EXPECT_FALSE(tw->gamePaused());
}

TEST_F(GamePause, DelayedDestructionWaitsForGameTime) {
    engine::GameObject& doomed = tw->createObject("Doomed");
    tw->destroy(doomed, 0.5);
    engine::GamePause pause = tw->pauseGame();
    // Twice the delay passes in real time, yet the object stays because none of it was game time.
    tw.advance(1.0);
    EXPECT_NE(tw->find("Doomed"), nullptr);
    pause.release();
    tw.advance(0.6);
    EXPECT_EQ(tw->find("Doomed"), nullptr);
}

}  // namespace
