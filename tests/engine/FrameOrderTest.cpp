/*
 * Pins down when the engine calls component hooks, systems, routines and destruction within a
 * frame, and how frame time becomes fixed steps. Each test builds a small world, from JSON scene
 * text or by hand, runs frames and compares the journal with the exact expected order. Reading the
 * journal with take empties it, so each expectation covers just the frames since the previous one.
 * Component types named in a scene are registered before that scene is loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "support/TestWorld.h"

using engine_test::Journal;
using engine_test::Recorder;
using test_support::TestWorld;
using ::testing::ElementsAre;

namespace {

// Logs from a routine every frame, and asks for the victim's destruction.
class Stepper : public engine::Component {
public:
    engine::Ref<engine::GameObject> victim;

protected:
    void start() override { startRoutine(loop()); }
    void lateUpdate() override {
        // Asked for on the first late update, yet the victim's hooks come only after render. Once
        // it is gone the reference reads as missing, so later frames don't ask again.
        if (victim) world().destroy(*victim);
    }
    engine::Routine loop() {
        for (;;) {
            // Waiting comes before logging, so the routine started in start writes its first line
            // one frame later.
            co_await engine::NextFrame{};
            engine_test::journalOf(world()).add("routine");
        }
    }
};

struct FrameOrder : ::testing::Test {
    // Declared before the journal, which is looked up in this world and refers to a system it
    // owns. The scene is only text at this point, so the constructor body can still register its
    // types in time.
    TestWorld tw{engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}, {"type": "Stepper", "victim": "Victim"}]},
        {"name": "Victim", "components": [{"type": "Recorder", "label": "v", "recordFrames": false}]}
    ]})")};
    Journal& journal = engine_test::journalOf(tw.world());

    FrameOrder() {
        engine_test::registerFixtures(tw->types());
        tw->types().add<Stepper>("Stepper").field("victim", &Stepper::victim);
        journal.recordSystems = true;
    }
};

TEST_F(FrameOrder, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    tw->loadScene("Main");
    // A frame of exactly one fixed step, so fixedUpdate and physics each run once.
    tw->frame(engine::Time::fixedDeltaTime);
    EXPECT_THAT(journal.take(),
                ElementsAre("a.awake", "a.onEnable", "v.awake", "v.onEnable",  // 1 scene load
                            "a.start", "v.start",                              // 2 start
                            "a.fixedUpdate", "physics",                        // 3 fixed step
                            "input",                                           // 4 input and UI
                            "a.update",                                        // 5 update
                            "animate",                                         // 7 (no routine due yet)
                            "a.lateUpdate",                                    // 8 late update
                            "render",                                          // 9 render
                            "v.onDisable", "v.onDestroy"));                    // 10 destruction
    tw->frame(engine::Time::fixedDeltaTime);
    // The routine is now due and runs between update and animate. Nothing is logged for the
    // victim, which was destroyed at the end of the previous frame.
    EXPECT_THAT(journal.take(), ElementsAre("a.fixedUpdate", "physics", "input", "a.update", "routine", "animate",
                                            "a.lateUpdate", "render"));
}

TEST(FixedSteps, FollowTheScaledFrameTimeSeveralOrNonePerFrame) {
    TestWorld tw;
    engine_test::registerFixtures(tw->types());
    Journal& journal = engine_test::journalOf(tw.world());
    tw->createObject("A").addComponent<Recorder>().label = "a";
    // Taking the lines resets the count, so each row sees the steps of its own frame alone.
    auto countFixed = [&] {
        auto lines = journal.take();
        return std::count(lines.begin(), lines.end(), "a.fixedUpdate");
    };
    struct Case {
        double frameTime;
        double scale;
        long steps;
    };
    // Each row carries what the rows above left over: 0.05 s makes 2 steps
    // and leaves 0.01; a capped 1 s frame brings 1/3 s.
    for (const Case& c : {Case{0.05, 1.0, 2}, Case{0.01, 1.0, 1}, Case{0.01, 1.0, 0}, Case{1.0, 1.0, 17},
                          Case{0.02, 0.5, 0}, Case{0.02, 0.5, 1}}) {
        tw->setTimeScale(c.scale);
        tw->frame(c.frameTime);
        EXPECT_EQ(countFixed(), c.steps) << "frame " << c.frameTime << " at scale " << c.scale;
    }
}

TEST(FrameTime, ScaledTimeIsCappedRealTimeTimesScale) {
    TestWorld tw;
    // One second is above the cap, so at the initial scale the delta is the maximum itself.
    tw->frame(1.0);
    EXPECT_DOUBLE_EQ(tw->time().deltaTime, engine::Time::maximumDeltaTime);
    // A scale this small shows that the scaled delta has no lower limit; 0.1 s is below the cap,
    // so the unscaled delta comes through unchanged.
    tw->setTimeScale(0.00001);
    tw->frame(0.1);
    EXPECT_DOUBLE_EQ(tw->time().deltaTime, 0.1 * 0.00001);
    EXPECT_DOUBLE_EQ(tw->time().unscaledDeltaTime, 0.1);
    EXPECT_EQ(tw->time().frameCount, 2u);
}

TEST(StartPhase, ObjectsSwitchedOnInAStartStartInTheSameFrameBeforeAnyUpdate) {
    TestWorld tw{engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "First", "components": [{"type": "Recorder", "label": "first", "recordFrames": false,
                                          "activateInStart": "Second"}]},
        {"name": "Second", "active": false, "components": [{"type": "Recorder", "label": "second",
                                          "recordFrames": false, "activateInStart": "Third"}]},
        {"name": "Third", "active": false, "components": [{"type": "Recorder", "label": "third"}]}
    ]})")};
    engine_test::registerFixtures(tw->types());
    Journal& journal = engine_test::journalOf(tw.world());
    // The load also runs a frame, as the start and update lines below show. Only the third
    // recorder logs frame hooks, and its single update after three chained starts proves that the
    // start phase repeats until no newly activated object is left.
    tw.load("Main");
    EXPECT_THAT(journal.take(),
                ElementsAre("first.awake", "first.onEnable", "first.start", "second.awake", "second.onEnable",
                            "second.start", "third.awake", "third.onEnable", "third.start", "third.update",
                            "third.lateUpdate"));
}

TEST(StartPhase, AComponentSwitchedOnDuringUpdateStartsInTheNextFrame) {
    TestWorld tw;
    engine_test::registerFixtures(tw->types());
    Journal& journal = engine_test::journalOf(tw.world());
    engine::GameObject& late = tw->createObject("Late");
    // Switched off before the component is added, which holds back awake and onEnable until
    // activation; the label set below is therefore in place when the first line is written.
    late.setActive(false);
    auto& recorder = late.addComponent<Recorder>();
    recorder.label = "late";
    recorder.recordFrames = false;

    struct Switcher : engine::Component {
        engine::Ref<engine::GameObject> target;
        void update() override {
            if (target) target->setActive(true);
        }
    };
    // Switcher is never registered by name: adding a component from code does not need it.
    tw->createObject("Switcher").addComponent<Switcher>().target = &late;
    tw.frame();  // the switcher starts and, in its update, switches Late on
    EXPECT_THAT(journal.take(), ElementsAre("late.awake", "late.onEnable"));
    tw.frame();
    EXPECT_THAT(journal.take(), ElementsAre("late.start"));
    // Frame hooks aren't journaled here, so the counter shows that the late object had no update
    // in the frame that switched it on and one in the next.
    EXPECT_EQ(recorder.updates, 1);
}

TEST(Activation, DeactivatingCallsOnDisableAndReactivatingCallsOnEnableAgain) {
    TestWorld tw;
    engine_test::registerFixtures(tw->types());
    Journal& journal = engine_test::journalOf(tw.world());
    engine::GameObject& parent = tw->createObject("Parent");
    engine::GameObject& child = tw->createObject("Child", &parent);
    auto& r = child.addComponent<Recorder>();
    r.label = "child";
    r.recordFrames = false;
    tw.frame();
    // Drops the lines from creation and the first frame, leaving just the activation changes to
    // compare.
    journal.clear();

    // The child's own flag stays true while the hierarchy makes it inactive, which is why
    // reactivating the parent is enough to bring it back.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    // Disabling the component gives the second onDisable although its object stays active. The one
    // update counted below is from the frame before.
    r.setEnabled(false);
    tw.frame();
    EXPECT_THAT(journal.take(), ElementsAre("child.onDisable", "child.onEnable", "child.onDisable"));
    EXPECT_EQ(r.updates, 1) << "a disabled component gets no update";
}

}  // namespace
