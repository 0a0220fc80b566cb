/*
 * Pins down when coroutine routines resume, in which order, and what ends them early. Each test
 * starts a routine on a Host, steps a TestWorld frame by frame, and compares the notes, which
 * carry the frame number in which they were written. The expected numbers follow from frames of
 * 1/60 s of game time. Routines hold references to the host and to test locals, so those have to
 * outlive every resumption.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/TestWorld.h"

using test_support::TestWorld;
using ::testing::ElementsAre;

namespace {

// Runs whatever routine a test hands it and notes when its steps ran.
class Host : public engine::Component {
public:
    std::vector<std::string> notes;
    void note(const std::string& what) { notes.push_back(what + "@" + std::to_string(world().time().frameCount)); }
};

// Counts its own destruction, to prove a routine's locals are released.
struct Guard {
    // Shared with the test, so the count can still be read after the routine's frame is gone. It
    // is empty in a Guard that was moved from, hence the check in the destructor.
    std::shared_ptr<int> released;
    ~Guard() {
        if (released) ++*released;
    }
};

// The label is taken by value because it must live in the coroutine frame across the wait; a
// reference to the caller's temporary string would dangle by then.
engine::Routine waitThenNote(Host& host, double seconds, std::string label) {
    co_await engine::WaitSeconds{seconds};
    host.note(label);
}

// The end is reported through a reference, so the flag must outlive the routine. It tells a
// routine that ran to its end from one whose locals were merely released.
engine::Routine guarded(std::shared_ptr<int> released, bool& reachedEnd) {
    Guard guard{std::move(released)};
    co_await engine::WaitSeconds{10.0};
    reachedEnd = true;
}

struct Routines : ::testing::Test {
    TestWorld tw;
    // Declared after tw because members are initialised in order of declaration, and host in turn
    // needs object.
    engine::GameObject& object = tw->createObject("Host");
    Host& host = object.addComponent<Host>();
};

TEST_F(Routines, AWaitResumesInTheFirstFrameWhoseGameTimeReachesItsTarget) {
    host.startRoutine(waitThenNote(host, 1.5, "done"));
    tw.frames(89);
    EXPECT_TRUE(host.notes.empty()) << "89 frames are 1.483 s";
    tw.frame();
    EXPECT_THAT(host.notes, ElementsAre("done@90"));
}

TEST_F(Routines, APauseScaleStretchesWaitsByItsFactor) {
    // 0.001 game seconds at 1/60 s frames and scale 0.00001 take 6000 frames.
    tw->setTimeScale(0.00001);
    // Each frame adds 1/60 * 0.00001, about 0.000000167 game seconds, so 0.001 s needs 6000 of
    // them. Checking frame 5999 as well catches a sum that drifts by a single step.
    host.startRoutine(waitThenNote(host, 0.001, "done"));
    tw.frames(5999);
    EXPECT_TRUE(host.notes.empty());
    tw.frame();
    EXPECT_THAT(host.notes, ElementsAre("done@6000"));
}

TEST_F(Routines, ZeroWaitsAndNextFrameResumeInTheNextFrameNeverTheSameOne) {
    auto body = [](Host& h) -> engine::Routine {
        h.note("begin");
        co_await engine::WaitSeconds{0.0};
        h.note("after zero wait");
        co_await engine::NextFrame{};
        h.note("after next frame");
    };
    // Moves the counter off 0, so that the notes show frames relative to a world that is already
    // running.
    tw.frame();
    host.startRoutine(body(host));
    EXPECT_THAT(host.notes, ElementsAre("begin@1")) << "the body runs at once up to its first wait";
    tw.frames(2);
    EXPECT_THAT(host.notes, ElementsAre("begin@1", "after zero wait@2", "after next frame@3"));
}

TEST_F(Routines, WaitUntilTestsItsPredicateFromTheNextFrameOn) {
    int polls = 0;
    bool open = true;
    // The captures live in the lambda object, not in the coroutine frame, so body has to stay in
    // scope for as long as the routine can resume.
    auto body = [&](Host& h) -> engine::Routine {
        co_await engine::WaitUntil{[&] {
            ++polls;
            return open;
        }};
        h.note("through");
    };
    host.startRoutine(body(host));
    // Starting the routine runs it up to the wait without calling the predicate, even though the
    // predicate is already true.
    EXPECT_EQ(polls, 0);
    tw.frame();
    EXPECT_EQ(polls, 1);
    EXPECT_THAT(host.notes, ElementsAre("through@1"));
}

TEST_F(Routines, RoutinesResumeInTheOrderTheyWereStarted) {
    // All three waits end in frame 6 (0.1 * 60), so only the order of starting can decide the
    // order of the notes.
    for (const char* label : {"a", "b", "c"}) host.startRoutine(waitThenNote(host, 0.1, label));
    tw.advance(0.2);
    EXPECT_THAT(host.notes, ElementsAre("a@6", "b@6", "c@6"));
}

TEST_F(Routines, AParentAwaitingAChildGoesOnInTheFrameTheChildEnds) {
    auto parent = [](Host& h) -> engine::Routine {
        h.note("parent begins");
        // The child waits 0.05 s, which is three frames. Its note and the parent's next one both
        // carry @3, so handing control back costs no extra frame.
        co_await waitThenNote(h, 0.05, "child ends");
        h.note("parent goes on");
    };
    host.startRoutine(parent(host));
    tw.frames(3);
    EXPECT_THAT(host.notes, ElementsAre("parent begins@0", "child ends@3", "parent goes on@3"));
}

TEST_F(Routines, ARoutineCanWaitForAnotherOnesEnd) {
    engine::RoutineRef first = host.startRoutine(waitThenNote(host, 0.05, "first"));
    auto second = [](Host& h, engine::RoutineRef other) -> engine::Routine {
        // Waits on a routine that was started independently, unlike a child, which the parent
        // creates in its own co_await.
        co_await other;
        h.note("second");
    };
    host.startRoutine(second(host, first));
    tw.frames(3);
    EXPECT_THAT(host.notes, ElementsAre("first@3", "second@3"));
    EXPECT_FALSE(first.running());
}

TEST_F(Routines, DeactivationAndDestructionEndRoutinesButDisablingTheComponentDoesNot) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&, engine::GameObject&, Host&)> act;
        bool survives;
    };
    const Case cases[] = {
        {"disable the component", [](TestWorld&, engine::GameObject&, Host& h) { h.setEnabled(false); }, true},
        {"deactivate the object", [](TestWorld&, engine::GameObject& o, Host&) { o.setActive(false); }, false},
        {"deactivate the parent",
         [](TestWorld&, engine::GameObject& o, Host&) { o.parent()->setActive(false); }, false},
        {"destroy the object", [](TestWorld& t, engine::GameObject& o, Host&) { t->destroy(o); }, false},
    };
    // Every case gets its own world, since the actions leave objects inactive or destroyed.
    for (const Case& c : cases) {
        TestWorld t;
        engine::GameObject& parent = t->createObject("Parent");
        engine::GameObject& o = t->createObject("Child", &parent);
        Host& h = o.addComponent<Host>();
        auto released = std::make_shared<int>(0);
        bool reachedEnd = false;
        engine::RoutineRef r = h.startRoutine(guarded(released, reachedEnd));
        // One frame passes first, so the action hits a routine that is suspended in its 10 s wait
        // with its Guard alive.
        t.frame();
        c.act(t, o, h);
        t.frame();
        EXPECT_EQ(r.running(), c.survives) << c.what;
        EXPECT_EQ(*released, c.survives ? 0 : 1) << c.what << ": the routine's locals are released when it ends";
        if (c.survives) {
            // Disabling the component must not freeze the wait either: another 10 s is enough to
            // carry the routine to its end.
            t.advance(10.0);
            EXPECT_TRUE(reachedEnd) << c.what;
        }
    }
}

TEST_F(Routines, ARoutineThatSwitchesOffItsOwnObjectEndsSafely) {
    auto body = [](Host& h) -> engine::Routine {
        co_await engine::NextFrame{};
        // The running step cannot be cut off in the middle, so the note below is still written.
        // The routine ends at its next wait, and "never" is not reached.
        h.gameObject().setActive(false);
        h.note("still in the step that switched off");
        co_await engine::NextFrame{};
        h.note("never");
    };
    engine::RoutineRef r = host.startRoutine(body(host));
    tw.frames(3);
    EXPECT_THAT(host.notes, ElementsAre("still in the step that switched off@1"));
    EXPECT_FALSE(r.running());
}

TEST_F(Routines, AnErrorInsideARoutineEndsItWithALogLine) {
    auto body = []() -> engine::Routine {
        co_await engine::NextFrame{};
        // Thrown after a wait, so the error surfaces while the world steps a frame and not inside
        // startRoutine.
        throw std::runtime_error("boom");
    };
    engine::RoutineRef r = host.startRoutine(body());
    tw.frame();
    EXPECT_FALSE(r.running());
    EXPECT_TRUE(tw.log().contains("boom"));
    EXPECT_TRUE(tw.log().contains("on Host"));
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine) {
    object.setActive(false);
    // The caller still gets a RoutineRef that can be queried; it just reports that nothing is
    // running.
    EXPECT_FALSE(host.startRoutine(waitThenNote(host, 0.0, "x")).running());
    EXPECT_TRUE(tw.log().contains("not started"));
}

}  // namespace
