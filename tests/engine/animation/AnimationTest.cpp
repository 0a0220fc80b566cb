/*
 * Plays JSON clips on small inline scenes and checks the floats they drive while time is advanced
 * by hand. Each test builds an AnimationWorld from a scene and its clips, calls load(), and only
 * then looks up components, because the scene's objects come from that load. From there advance()
 * moves the clock and the components show what the clip has written. Between them the tests cover
 * starting and restarting, real against scaled time, waiting for play(), and tracks whose target
 * cannot be set.
 */
#include <gtest/gtest.h>

#include "AnimationFixtures.h"

using animation_test::AnimationWorld;
using animation_test::Dial;
using animation_test::Gauge;
using engine::Animation;

namespace {

// The gauge refills from empty to full over ten seconds.
const char* kRefill = R"({"length": 10, "properties": [
    {"path": "Gauge", "component": "Gauge", "field": "fill", "keys": [[0, 0], [10, 1]]}]})";

// Hud and Spare share one clip and each has a child named Gauge: the clip's path is looked up
// below the object that carries the Animation, so each drives its own gauge.
const char* kHud = R"({"objects": [
    {"name": "Hud", "components": [{"type": "Animation", "clip": "refill"}], "children": [
        {"name": "Gauge", "components": [{"type": "Gauge"}]}]},
    {"name": "Spare", "components": [{"type": "Animation", "clip": "refill", "playAutomatically": false}],
     "children": [{"name": "Gauge", "components": [{"type": "Gauge"}]}]}
]})";

TEST(AnimationComponent, RefillsAFloatOverItsLengthAndRestartsWhenSwitchedOn) {
    AnimationWorld w(kHud, {{"refill", kRefill}});
    w.load();
    Animation& refill = w.component<Animation>("Hud");
    float& fill = w.component<Gauge>("Hud/Gauge").fill;
    EXPECT_FLOAT_EQ(fill, 0.0f) << "starts at once when switched on";
    EXPECT_TRUE(refill.isPlaying());

    w.tw.advance(5.0);
    EXPECT_NEAR(fill, 0.5f, 1e-4f);
    w.tw.advance(5.0);
    EXPECT_NEAR(fill, 1.0f, 1e-4f);
    EXPECT_FALSE(refill.isPlaying());
    w.tw.advance(1.0);
    EXPECT_NEAR(fill, 1.0f, 1e-4f) << "stays full";

    // No time passes between switching on and the check, so the clip's first key must be written
    // by the switch itself and not by the next step.
    engine::GameObject& hud = w.object("Hud");
    hud.setActive(false);
    hud.setActive(true);
    EXPECT_FLOAT_EQ(fill, 0.0f) << "the object switched on again";
    EXPECT_TRUE(refill.isPlaying());
    w.tw.advance(2.5);
    EXPECT_NEAR(fill, 0.25f, 1e-4f);

    refill.setEnabled(false);
    w.tw.advance(1.0);
    EXPECT_NEAR(fill, 0.25f, 1e-4f) << "a disabled animation does not move";
    refill.setEnabled(true);
    EXPECT_FLOAT_EQ(fill, 0.0f) << "the component switched on again";

    // One second after the restart the fill is 0.1; the second after stop() must add nothing, nor
    // put the value back to 0.
    w.tw.advance(1.0);
    refill.stop();
    EXPECT_FALSE(refill.isPlaying());
    w.tw.advance(1.0);
    EXPECT_NEAR(fill, 0.1f, 1e-4f) << "stop holds the value";
    EXPECT_EQ(w.warnings(), 0);
}

// Menus play their clips on real time: they show while the game is paused or slowed.
TEST(AnimationComponent, OnUnscaledTimeItPlaysWhileTheGameIsPausedOrSlowed) {
    const char* scene = R"({"objects": [
        {"name": "Menu", "components": [{"type": "Animation", "clip": "refill", "unscaledTime": true}], "children": [
            {"name": "Gauge", "components": [{"type": "Gauge"}]}]},
        {"name": "Hud", "components": [{"type": "Animation", "clip": "refill"}], "children": [
            {"name": "Gauge", "components": [{"type": "Gauge"}]}]}
    ]})";
    AnimationWorld w(scene, {{"refill", kRefill}});
    w.load();
    const float& menu = w.component<Gauge>("Menu/Gauge").fill;
    const float& hud = w.component<Gauge>("Hud/Gauge").fill;
    w.tw.world().setTimeScale(0.5);
    // Two real seconds give the menu 2/10 = 0.2, while at half speed the Hud's clip has moved one
    // second, 0.1.
    w.tw.advance(2.0);
    EXPECT_NEAR(menu, 0.2f, 1e-3f);
    EXPECT_NEAR(hud, 0.1f, 1e-3f) << "scaled time runs at half speed";
    {
        // Held in a named local so that it lives through the advance. The menu goes on from 2 to 5
        // seconds, 0.5, and the Hud keeps its 0.1.
        const engine::GamePause pause = w.tw.world().pauseGame();
        w.tw.advance(3.0);
    }
    EXPECT_NEAR(menu, 0.5f, 1e-3f) << "real time runs on through the pause";
    EXPECT_NEAR(hud, 0.1f, 1e-3f) << "paused";
    EXPECT_EQ(w.warnings(), 0);
}

TEST(AnimationComponent, WithoutPlayAutomaticallyItWaitsForPlay) {
    AnimationWorld w(kHud, {{"refill", kRefill}});
    w.load();
    Animation& spare = w.component<Animation>("Spare");
    float& fill = w.component<Gauge>("Spare/Gauge").fill;
    // 0.7 is Gauge's own default; the clip's first key would have made it 0, so even one early
    // write shows.
    w.tw.advance(1.0);
    EXPECT_FALSE(spare.isPlaying());
    EXPECT_FLOAT_EQ(fill, 0.7f) << "untouched";

    spare.play();
    EXPECT_FLOAT_EQ(fill, 0.0f);
    w.tw.advance(1.0);
    EXPECT_NEAR(fill, 0.1f, 1e-4f);
}

TEST(AnimatedProperties, SettersChannelsAndTargetsThatCannotBeSet) {
    const char* panel = R"({"objects": [{"name": "Panel",
        "components": [{"type": "Animation", "clip": "dial"}, {"type": "Dial"}],
        "children": [{"name": "Gauge", "components": [{"type": "Gauge"}]}]}]})";
    const char* dial = R"({"length": 1, "properties": [
        {"component": "Dial", "field": "level", "keys": [[0, 0], [1, 1]]},
        {"channel": "glow", "keys": [[0, 0], [1, 2]]},
        {"path": "Gauge", "component": "Gauge", "field": "label", "keys": [[0, 0], [1, 1]]},
        {"path": "Missing", "component": "Gauge", "field": "fill", "keys": [[0, 0], [1, 1]]},
        {"path": "Gauge", "component": "Gauge", "field": "fill", "keys": [[0, 1], [1, 0]]}]})";
    AnimationWorld w(panel, {{"dial", dial}});
    w.load();
    Animation& animation = w.component<Animation>("Panel");

    // 0.2 is below the Dial's cap of 0.25 and passes its setter unchanged; at the end of the clip
    // the key's 1 comes out as 0.25.
    w.tw.advance(0.2);
    EXPECT_NEAR(w.component<Dial>("Panel").level, 0.2f, 1e-4f);
    w.tw.advance(0.8);
    EXPECT_FLOAT_EQ(w.component<Dial>("Panel").level, Dial::kCap) << "set through its setter, not the raw field";
    EXPECT_FLOAT_EQ(animation.floatChannel("glow"), 2.0f);
    // A channel no track drives gives back the caller's fallback.
    EXPECT_FLOAT_EQ(animation.floatChannel("unknown", -1.0f), -1.0f);
    EXPECT_NEAR(w.component<Gauge>("Panel/Gauge").fill, 0.0f, 1e-4f) << "the other tracks still play";
    EXPECT_EQ(w.component<Gauge>("Panel/Gauge").label, "fuel");

    // One warning for each bad track, although the clip was advanced twice: they do not repeat as
    // it plays.
    EXPECT_EQ(w.warnings(), 2);
    EXPECT_TRUE(w.tw.log().contains("Animation: [Panel] clip 'dial': Gauge.label is not a float field"));
    EXPECT_TRUE(w.tw.log().contains("Animation: [Panel] clip 'dial': no object at 'Missing'"));
}

}  // namespace
