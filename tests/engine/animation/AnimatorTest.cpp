/*
 * Drives an Animator through small controllers and checks its state, time, pose and events. Hero
 * loads a world with an Animator and a Listener over a child called Body and offers the same clips
 * each time, so most tests supply only a controller. They then call play or crossFade, or set
 * parameters, advance the time and read back the Body's position or the Listener's calls. play and
 * crossFade act within the call, whereas a parameter change shows in the state after the next
 * frame.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationFixtures.h"
#include "engine/core/Transform.h"
#include "support/TempDir.h"

using animation_test::AnimationWorld;
using animation_test::Listener;
using engine::Animator;
using ::testing::ElementsAre;

namespace {

// Body slides 2 m along X and turns 90° about Y over a looping second.
const char* kSlide = R"({"length": 1, "loop": true, "tracks": [{"path": "Body",
    "position": [[0, [0, 0, 0]], [1, [2, 0, 0]]], "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]})";
// Body held at height 0 and at height 10.
const char* kLow = R"({"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, [0, 0, 0]]]}]})";
// With a single key the pose is constant, so during a fade between kLow and kHigh the Body's
// height shows the blend directly: 5 means halfway.
const char* kHigh = R"({"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, [0, 10, 0]]]}]})";
// A half-second hop that ends at height 2.
const char* kHop = R"({"length": 0.5, "tracks": [{"path": "Body", "position": [[0, [0, 0, 0]], [0.5, [0, 2, 0]]]}]})";
// Written out of time order on purpose. The tests expect Step at 0 before Hit at 0.5, so events
// must fire by time and not by their place in the list.
const char* kSteps = R"({"length": 1, "loop": true, "events": [
    {"time": 0.5, "method": "Hit", "arg": 3}, {"time": 0, "method": "Step"}]})";
// The Step event lies exactly on the clip's length. It is still inside the clip and must fire even
// though the clip does not loop.
const char* kStrike =
    R"({"length": 1, "events": [{"time": 0.25, "method": "Hit", "arg": 1}, {"time": 1, "method": "Step"}]})";
// Land plays another state from inside the event, so the Step after it belongs to a clip that is
// no longer playing.
const char* kFall = R"({"length": 1, "events": [{"time": 0.5, "method": "Land"}, {"time": 0.75, "method": "Step"}]})";
// Listener has no method Nobody, and the loop passes the event again and again, which gives a
// repeated warning the chance to show.
const char* kStray = R"({"length": 1, "loop": true, "events": [{"time": 0.1, "method": "Nobody"}]})";

// Idle, Slide, Fly and Hold (a one-shot) and no transitions.
const char* kPlainStates = R"({"states": [{"name": "Idle", "clip": "low"}, {"name": "Slide", "clip": "slide"},
    {"name": "Fly", "clip": "high"}, {"name": "Hold", "clip": "hop"}]})";

// Hero (Animator with `controller`, Listener) over Body.
class Hero : public AnimationWorld {
public:
    // The controller text is pasted unquoted into the scene, so it must be a complete JSON object.
    explicit Hero(const std::string& controller)
        : AnimationWorld(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller": )" +
                             controller + R"(}, {"type": "Listener"}], "children": [{"name": "Body"}]}]})",
                         {{"slide", kSlide},
                          {"low", kLow},
                          {"high", kHigh},
                          {"hop", kHop},
                          {"steps", kSteps},
                          {"strike", kStrike},
                          {"fall", kFall},
                          {"stray", kStray}}) {
        // Loading in the constructor means the default state is already playing when a test gets
        // its Hero, and an event at time 0 has already been recorded.
        load();
    }
    Animator& animator() { return component<Animator>("Hero"); }
    engine::Transform& body() { return object("Hero/Body").transform(); }
    // Returned by reference so that a test can clear the list between its steps.
    std::vector<std::string>& calls() { return component<Listener>("Hero").calls; }
};

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. That product is the cosine of half the angle between the two, so a tolerance of 1e-4
// lets through a difference of about 1.6 degrees.
void expectRotation(const engine::Transform& t, const glm::vec3& euler) {
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), engine::quatFromEuler(euler))), 1.0f, 1e-4f);
}

TEST(AnimatorPlay, MovesAChildAlongItsKeysAndLoops) {
    Hero hero(kPlainStates);
    hero.animator().play("Slide");
    EXPECT_EQ(hero.animator().currentStateName(), "Slide");
    EXPECT_FALSE(hero.animator().isBlendingOnBaseLayer());

    hero.tw.advance(0.5);
    EXPECT_NEAR(hero.body().localPosition().x, 1.0f, 1e-4f) << "halfway at half time";
    expectRotation(hero.body(), {0, 45, 0});

    // The total is now 1.25 s. The pose wraps to 0.25 s, giving x = 0.5, while normalizedTime does
    // not wrap and counts the finished loop.
    hero.tw.advance(0.75);
    EXPECT_NEAR(hero.body().localPosition().x, 0.5f, 1e-4f) << "a quarter into the second loop";
    EXPECT_NEAR(hero.animator().normalizedTime(), 1.25, 1e-6);

    // Playing the state that is already playing is not ignored: it goes back to the start and
    // writes the first pose before any frame runs.
    hero.animator().play("Slide");
    EXPECT_NEAR(hero.body().localPosition().x, 0.0f, 1e-6f) << "play restarts at once";
    EXPECT_NEAR(hero.animator().normalizedTime(), 0.0, 1e-9);
}

TEST(AnimatorPlay, AOneShotStaysOnItsLastFrame) {
    Hero hero(kPlainStates);
    hero.animator().play("Hold");
    // One second is twice the length of the half-second hop, so the time reads 2.0 while the pose
    // stays at the last key. There are no transitions to lead away from the state.
    hero.tw.advance(1.0);
    EXPECT_EQ(hero.animator().currentStateName(), "Hold");
    EXPECT_NEAR(hero.body().localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(hero.animator().normalizedTime(), 2.0, 1e-6) << "goes on counting past the end";
}

// An enemy's first death must not read and parse its clip in the middle of
// play: every state's clip is read once the animator has its controller.
TEST(AnimatorPlay, ReadsEveryStatesClipBeforeItIsPlayed) {
    const std::filesystem::path folder = test_support::uniqueTempDir("animator-clips");
    ASSERT_FALSE(folder.empty());
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the scene is loaded. The file name is the clip name with .json added.
    for (const auto& [name, json] : {std::pair{"low", kLow}, std::pair{"hop", kHop}})
        std::ofstream(folder / (std::string(name) + ".json")) << json;
    AnimationWorld world(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller":
        {"states": [{"name": "Idle", "clip": "low"}, {"name": "Hold", "clip": "hop"}]}}],
        "children": [{"name": "Body"}]}]})",
                         {});
    // The folder must be set before load(), because the clips are read during the load. No clips
    // are given inline, so the folder is the only source.
    world.library().setFolder(folder);
    world.load();
    // With the files gone, a clip first read at play time could not be found. The hop reaching
    // height 2 below therefore proves that it was read during the load.
    std::filesystem::remove_all(folder);

    world.component<Animator>("Hero").play("Hold");
    world.tw.advance(1.0);
    EXPECT_NEAR(world.object("Hero/Body").transform().localPosition().y, 2.0f, 1e-5f);
    EXPECT_EQ(world.errors(), 0) << "the clip was looked for only when played";
}

TEST(AnimatorCrossFade, BlendsFromTheCurrentPoseWhileReportingTheTransition) {
    Hero hero(kPlainStates);
    ASSERT_EQ(hero.animator().currentStateName(), "Idle") << "the first state is the default";
    Animator& animator = hero.animator();

    // The new state's name is reported from the start of the fade, while the pose still equals the
    // old one. Over the next second the height goes from 0 to 10.
    animator.crossFade("Fly", 1.0);
    EXPECT_TRUE(animator.isBlendingOnBaseLayer());
    EXPECT_EQ(animator.currentStateName(), "Fly");
    EXPECT_NEAR(hero.body().localPosition().y, 0.0f, 1e-5f) << "no jump when the fade begins";
    hero.tw.advance(0.5);
    EXPECT_NEAR(hero.body().localPosition().y, 5.0f, 1e-4f) << "midway between the two poses";
    EXPECT_TRUE(animator.isBlendingOnBaseLayer());
    hero.tw.advance(0.5);
    EXPECT_NEAR(hero.body().localPosition().y, 10.0f, 1e-4f);
    EXPECT_FALSE(animator.isBlendingOnBaseLayer());

    // A fade that interrupts another blends from the pose reached so far.
    animator.crossFade("Idle", 1.0);
    // Half of the fade from height 10 down to 0 leaves the Body at 5, the pose the next fade has
    // to start from.
    hero.tw.advance(0.5);
    animator.crossFade("Fly", 0.5);
    EXPECT_NEAR(hero.body().localPosition().y, 5.0f, 1e-4f);
    // Half of the 0.5 s fade has passed, so the height is 5 + (10 - 5) * 0.5 = 7.5. Blending from
    // Idle's own pose at 0 would give 5 instead.
    hero.tw.advance(0.25);
    EXPECT_NEAR(hero.body().localPosition().y, 7.5f, 1e-4f);
    EXPECT_TRUE(animator.isBlendingOnBaseLayer());

    animator.play("Idle");
    EXPECT_FALSE(animator.isBlendingOnBaseLayer()) << "play cuts the fade short";
    EXPECT_NEAR(hero.body().localPosition().y, 0.0f, 1e-5f);
}

TEST(AnimatorParameters, ABoolTakesTheHeroIntoFlightAndBack) {
    Hero hero(R"({"parameters": [{"name": "IsFlying", "type": "bool"}],
        "states": [{"name": "Ground", "clip": "low"}, {"name": "Fly", "clip": "high"}],
        "transitions": [
            {"from": "Ground", "to": "Fly", "blend": 0.5, "conditions": [{"parameter": "IsFlying", "equals": true}]},
            {"from": "Fly", "to": "Ground", "blend": 0.5,
             "conditions": [{"parameter": "IsFlying", "equals": false}]}]})");
    Animator& animator = hero.animator();
    // No parameter has been set, and a bool starts as false, so these frames must not leave
    // Ground.
    hero.tw.frames(3);
    EXPECT_EQ(animator.currentStateName(), "Ground");

    animator.setBool("IsFlying", true);
    EXPECT_TRUE(animator.getBool("IsFlying"));
    hero.tw.frame();
    EXPECT_EQ(animator.currentStateName(), "Fly");
    EXPECT_TRUE(animator.isBlendingOnBaseLayer());
    // The blend lasts 0.5 s, so this advance completes it and the height is that of kHigh alone.
    hero.tw.advance(0.5);
    EXPECT_FALSE(animator.isBlendingOnBaseLayer());
    EXPECT_NEAR(hero.body().localPosition().y, 10.0f, 1e-4f);
    // IsFlying is still true for these frames, but its transition leads only out of Ground. A
    // state entered again would show as a new blend.
    hero.tw.frames(30);
    EXPECT_EQ(animator.currentStateName(), "Fly");
    EXPECT_FALSE(animator.isBlendingOnBaseLayer()) << "a true condition does not restart the state";

    animator.setBool("IsFlying", false);
    hero.tw.frame();
    EXPECT_EQ(animator.currentStateName(), "Ground");
    hero.tw.advance(0.5);
    EXPECT_NEAR(hero.body().localPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(hero.warnings(), 0);
}

TEST(AnimatorParameters, ConditionsGateTheirTransition) {
    // One row of the table: the condition is pasted into a transition from A to B, set runs before
    // a single frame, and moves says whether that frame must reach B.
    struct Case {
        const char* condition;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // Leaves every parameter at its starting value. "Flag equals false" is already met that way
    // and moves, while the same step with "Flag equals true" or the trigger stays in A.
    const auto none = [](Animator&) {};
    // Flag starts false and Speed at 0.5, so no case moves before it sets anything.
    const Case cases[] = {
        {R"({"parameter": "Flag", "equals": true})", [](Animator& a) { a.setBool("Flag", true); }, true},
        {R"({"parameter": "Flag", "equals": true})", none, false},
        {R"({"parameter": "Flag", "equals": false})", none, true},
        {R"({"parameter": "Speed", "greater": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.6f); }, true},
        {R"({"parameter": "Speed", "greater": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.5f); }, false},
        {R"({"parameter": "Speed", "less": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.4f); }, true},
        {R"({"parameter": "Speed", "less": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.5f); }, false},
        {R"({"parameter": "Go"})", [](Animator& a) { a.setTrigger("Go"); }, true},
        {R"({"parameter": "Go"})", none, false},
        {R"({"parameter": "Go"})",
         [](Animator& a) {
             // Set and reset before any frame runs, so the transition never gets to see the
             // trigger.
             a.setTrigger("Go");
             a.resetTrigger("Go");
         },
         false},
    };
    // The comparisons are strict: a Speed of 0.5 is neither greater nor less than 0.5. That value
    // is exact in binary, so the two boundary cases do not depend on rounding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // The states have no clips, so only the condition can cause a move. The check for warnings
        // below also shows that a state without a clip is accepted silently.
        Hero hero(
            std::string(
                R"({"parameters": [{"name": "Flag", "type": "bool"}, {"name": "Speed", "type": "float", "default": 0.5},
            {"name": "Go", "type": "trigger"}], "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [)") +
            c.condition + "]}]}");
        c.set(hero.animator());
        hero.tw.frame();
        EXPECT_EQ(hero.animator().currentStateName(), c.moves ? "B" : "A");
        EXPECT_EQ(hero.warnings(), 0);
    }
}

// The state and the trigger are both called Jump; conditions name the parameter, while "to" names
// the state. The transition back gives no conditions, so the end of the clip alone must cause it.
TEST(AnimatorParameters, ATriggerPlaysAOneShotThatLeavesAtItsExitTime) {
    Hero hero(R"({"parameters": [{"name": "Jump", "type": "trigger"}],
        "states": [{"name": "Idle", "clip": "low"}, {"name": "Jump", "clip": "hop"}],
        "transitions": [{"from": "any", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
                        {"from": "Jump", "to": "Idle", "hasExitTime": true}]})");
    Animator& animator = hero.animator();
    animator.setTrigger("Jump");
    hero.tw.frame();
    EXPECT_EQ(animator.currentStateName(), "Jump");
    // A quarter of a second into the half-second clip gives a normalized time of 0.5. Taking the
    // transition uses up the trigger, otherwise "any" could lead into Jump again.
    hero.tw.advance(0.25);
    EXPECT_EQ(animator.currentStateName(), "Jump") << "the trigger was used up: no restart";
    EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-6);
    hero.tw.advance(0.25);
    EXPECT_EQ(animator.currentStateName(), "Idle") << "left when the clip ended";
    // Enough frames for a trigger that was still set to send the Animator back to Jump.
    hero.tw.frames(40);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

// "any" covers the state Lie as well, so its condition still holds after the move. The transition
// must not be taken into the state that is already playing.
TEST(AnimatorParameters, AConditionThatStaysTrueDoesNotRestartTheStateItLeadsTo) {
    Hero hero(R"({"parameters": [{"name": "Down", "type": "bool"}],
        "states": [{"name": "Idle", "clip": "low"}, {"name": "Lie", "clip": "hop"}],
        "transitions": [{"from": "any", "to": "Lie", "conditions": [{"parameter": "Down", "equals": true}]}]})");
    hero.animator().setBool("Down", true);
    hero.tw.frame();
    EXPECT_EQ(hero.animator().currentStateName(), "Lie");
    // Entering Lie again in each frame would keep the time near 0. Instead the hop gets halfway,
    // to normalized time 0.5 and height 1.
    hero.tw.advance(0.25);
    EXPECT_NEAR(hero.animator().normalizedTime(), 0.5, 1e-6);
    EXPECT_NEAR(hero.body().localPosition().y, 1.0f, 1e-4f);
}

TEST(AnimatorEvents, FireOnceEachTimeTheClipPassesThem) {
    Hero hero(R"({"states": [{"name": "Walk", "clip": "steps"}, {"name": "Strike", "clip": "strike"}]})");
    EXPECT_THAT(hero.calls(), ElementsAre("Step")) << "an event at 0 fires in the frame the state begins";
    // 0.6 s passes the event at 0.5. The next second runs to 1.6 and passes the Step at 1.0 and
    // the Hit at 1.5.
    hero.tw.advance(0.6);
    EXPECT_THAT(hero.calls(), ElementsAre("Step", "Hit 3"));
    hero.tw.advance(1.0);
    EXPECT_THAT(hero.calls(), ElementsAre("Step", "Hit 3", "Step", "Hit 3"));

    // One long frame (8x time scale) passes two whole loops.
    hero.calls().clear();
    // A frame of 0.25 s at eight times the speed covers 2 s, from 1.6 to 3.6. It passes 2.0, 2.5,
    // 3.0 and 3.5, so both events fire twice and must keep their order within the single frame.
    hero.tw->setTimeScale(8.0);
    hero.tw->frame(0.25);
    // Back to normal speed, so that the advance below means three real seconds of the one-shot.
    hero.tw->setTimeScale(1.0);
    EXPECT_THAT(hero.calls(), ElementsAre("Step", "Hit 3", "Step", "Hit 3"));

    hero.calls().clear();
    hero.animator().play("Strike");
    // Runs far past the one-second clip. The event on its last moment must fire once and not again
    // while the state holds its end.
    hero.tw.advance(3.0);
    EXPECT_THAT(hero.calls(), ElementsAre("Hit 1", "Step")) << "a one-shot fires each event once";
}

TEST(AnimatorEvents, AnEventThatPlaysAnotherStateEndsTheOldClipsEvents) {
    Hero hero(R"({"states": [{"name": "Idle", "clip": "low"}, {"name": "Fall", "clip": "fall"}]})");
    hero.animator().play("Fall");
    // Long enough to pass both 0.5 and 0.75. Land switches to Idle while the events of Fall are
    // being fired, so the Step after it must be dropped and Idle must remain the current state.
    hero.tw.advance(1.5);
    EXPECT_THAT(hero.calls(), ElementsAre("Land"));
    EXPECT_EQ(hero.animator().currentStateName(), "Idle");
}

TEST(AnimatorEvents, AMethodNoComponentHasIsReportedOnce) {
    Hero hero(R"({"states": [{"name": "Stray", "clip": "stray"}]})");
    // The looping clip passes its event at 0.1, 1.1 and 2.1 s, three times in all, but only one
    // warning may be logged.
    hero.tw.advance(2.5);
    EXPECT_EQ(hero.warnings(), 1);
    EXPECT_TRUE(hero.tw.log().contains(
        "Animation: [Hero] clip 'stray', event 'Nobody' at 0.1 s: no component has a method 'Nobody'"));
}

TEST(AnimatorMissingState, PlaysNothingWarnsOnceAndLaterPlaysWork) {
    Hero hero(kPlainStates);
    Animator& animator = hero.animator();
    animator.play("Slide");
    hero.tw.advance(0.25);

    // Both calls name the same missing state and together give a single warning. Neither may
    // disturb Slide or begin a blend.
    animator.play("Sprint");
    animator.crossFade("Sprint", 0.2);
    EXPECT_EQ(animator.currentStateName(), "Slide");
    EXPECT_FALSE(animator.isBlendingOnBaseLayer());
    EXPECT_FALSE(animator.hasState("Sprint"));
    EXPECT_EQ(hero.warnings(), 1);
    EXPECT_TRUE(hero.tw.log().contains("Animation: [Hero] Animator has no state 'Sprint'"));
    // Slide has now played for 0.5 s in all, so x is 1. Had the failed calls stopped or restarted
    // it, x would be 0.5.
    hero.tw.advance(0.25);
    EXPECT_NEAR(hero.body().localPosition().x, 1.0f, 1e-4f) << "the playing state goes on";

    ASSERT_TRUE(animator.hasState("Fly"));
    animator.play("Fly");
    EXPECT_EQ(animator.currentStateName(), "Fly");
    EXPECT_NEAR(hero.body().localPosition().y, 10.0f, 1e-5f);
}

TEST(AnimatorParameters, UnknownOrMistypedParametersAreReportedOnceByName) {
    Hero hero(R"({"parameters": [{"name": "Speed", "type": "float", "default": 2}], "states": [{"name": "A"}]})");
    Animator& animator = hero.animator();
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 2.0f) << "starts at its default";
    // Speed exists but is a float, so setting it as a bool must change nothing, and the second
    // call must add no warning.
    animator.setBool("Speed", true);
    animator.setBool("Speed", true);
    animator.setTrigger("Jump");
    // Reading an unknown parameter gives false. Jump was already reported by setTrigger, so this
    // call adds no third warning.
    EXPECT_FALSE(animator.getBool("Jump"));
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 2.0f);
    EXPECT_EQ(hero.warnings(), 2);
    EXPECT_TRUE(hero.tw.log().contains("[Hero] Animator has no bool parameter 'Speed'"));
    EXPECT_TRUE(hero.tw.log().contains("[Hero] Animator has no trigger parameter 'Jump'"));
}

TEST(AnimatorEnable, ADisabledAnimatorHoldsItsPlace) {
    Hero hero(kPlainStates);
    Animator& animator = hero.animator();
    animator.play("Slide");
    hero.tw.advance(0.25);
    // Disabled at 0.25 s, with x at 0.5. The half second that follows must count neither for the
    // pose nor for the time.
    animator.setEnabled(false);
    hero.tw.advance(0.5);
    EXPECT_NEAR(hero.body().localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(animator.normalizedTime(), 0.25, 1e-6);

    animator.setEnabled(true);
    // 0.25 s before the pause and 0.25 s after it put Slide at its middle, x = 1. Enabling must
    // not go back to the default state Idle or restart the clip.
    hero.tw.advance(0.25);
    EXPECT_NEAR(hero.body().localPosition().x, 1.0f, 1e-4f) << "goes on from where it stopped";
    EXPECT_EQ(animator.currentStateName(), "Slide");
}

}  // namespace
