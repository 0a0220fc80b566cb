/*
 * Tests how animation clips and controllers are read, how their faults are reported, and how the
 * shipped ones play. The fault tables feed one broken JSON text at a time to a library, or to a
 * scene, and compare the message that comes back. Two further tests build a world over the real
 * content folder, set an animator's parameters, step frames and check which state it is in. Those
 * two depend on the content files, so editing the timing or transitions there can break them.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AnimationFixtures.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

using animation_test::AnimationWorld;

namespace {

struct Fault {
    const char* json;
    const char* message;  // after "Animation: [animation 'bad'] "
};

// Runs load on each broken text and expects a ContentError. Every case gets its own library, so
// the name "bad" can be used again without meeting the previous text. A case that loads without an
// error is recorded as a failure and the loop goes on to the next.
template <class Load>
void expectFaults(std::initializer_list<Fault> faults, Load load) {
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.json);
        engine::AnimationLibrary library;
        library.addInline("bad", f.json);
        try {
            load(library);
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. A table entry may therefore stop early, as "is not valid JSON at
            // length: " does before the parser's own wording.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("Animation: [animation 'bad'] ") + f.message, 0), 0u)
                << e.what();
        }
    }
}

// Messages give the path to the faulty field with indexes from zero: keys at 0.5 and then 0.2 are
// reported at position[1], the later one. Numbers can fail at two levels. 1e400 is too large even
// for a double and is refused as JSON, while 1e39 parses but exceeds the float maximum of about
// 3.4e38 and is reported as out of range at its key.
TEST(AnimationContent, ClipFaultsNameTheFileAndTheField) {
    expectFaults(
        {
            {"not json", "is not valid JSON"},
            {R"({"lenght": 1})", "lenght: unknown key"},
            {R"({"loop": 1})", "loop: expected true or false"},
            {R"({"length": -1})", "length: must not be negative"},
            {R"({"tracks": [{"path": "A"}]})", R"(tracks[0]: needs "position", "rotation" or "scale" keys)"},
            {R"({"tracks": [{"path": "A", "position": [[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]]}]})",
             "tracks[0].position[1]: time goes back from the key before"},
            {R"({"tracks": [{"path": "A", "rotation": [[0, [0, 90]]]}]})", "tracks[0].rotation[0]: expected [x, y, z]"},
            {R"({"tracks": [{"path": "A", "scale": [[0, [1, 1, 1]]]}, {"path": "A", "position": [[0, [0, 0, 0]]]}]})",
             "tracks[1].path: another track has this path"},
            {R"({"length": 1, "tracks": [{"position": [[2, [0, 0, 0]]]}]})",
             "tracks[0].position: has keys after the clip's length"},
            {R"({"properties": [{"channel": "c", "component": "Image", "keys": [[0, 1]]}]})",
             R"(properties[0]: a "channel" takes no "path", "component" or "field")"},
            {R"({"properties": [{"path": "G", "component": "Image", "keys": [[0, 1]]}]})",
             "properties[0].field: missing"},
            {R"({"properties": [{"component": "Image", "field": "fillAmount", "keys": []}]})",
             "properties[0].keys: expected a non-empty array"},
            {R"({"events": [{"time": 0.5}]})", "events[0].method: missing"},
            {R"({"length": 1, "events": [{"time": 2, "method": "Hit"}]})",
             "events[0].time: comes after the clip's length"},
            {R"({"events": [{"time": 0, "method": "Hit", "arg": [1]}]})",
             "events[0].arg: expected true, false, a number"},
            {R"({"length": 1e400})", "is not valid JSON at length: "},
            {R"({"loop": true, "loop": false})", R"(is not valid JSON at loop: key "loop" is written twice)"},
            {R"({"tracks": [{"path": "A", "position": [[0, [0, 1e39, 0]]]}]})",
             "tracks[0].position[0]: number out of range"},
            {R"({"properties": [{"component": "Image", "field": "fillAmount", "keys": [[0, -1e39]]}]})",
             "properties[0].keys[0]: number out of range"},
        },
        [](engine::AnimationLibrary& library) { library.clip("bad"); });
}

// Each text is sound apart from the fault it is meant to show. The transition to the unknown state
// 'C', for instance, has "hasExitTime", so it cannot be refused for lacking a condition instead. A
// state may not be called "any" because transitions use that word in "from" to mean every state.
TEST(AnimationContent, ControllerFaultsNameTheFileAndTheField) {
    expectFaults(
        {
            {R"({"default": "A"})", "states: missing"},
            {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: another state has it"},
            {R"({"states": [{"name": "any"}]})", "states[0].name: must not be empty or \"any\""},
            {R"({"states": [{"name": "A"}], "default": "B"})", "default: no state 'B'"},
            {R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}]})",
             R"(parameters[0].type: expected "bool", "float" or "trigger")"},
            {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "hasExitTime": true}]})",
             "transitions[0].to: no state 'C'"},
            {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
             R"(transitions[0]: needs "conditions" or "hasExitTime")"},
            {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "hasExitTime": true}]})",
             R"(transitions[0]: a transition from "any" needs "conditions")"},
            {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                 "conditions": [{"parameter": "Fly", "equals": true}]}]})",
             "transitions[0].conditions[0].parameter: no parameter 'Fly'"},
            {R"({"parameters": [{"name": "Fly", "type": "bool"}], "states": [{"name": "A"}],
                 "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Fly", "greater": 1}]}]})",
             R"(transitions[0].conditions[0]: a bool parameter is tested with "equals")"},
            {R"({"parameters": [{"name": "P", "type": "float", "default": 1e39}], "states": [{"name": "A"}]})",
             "parameters[0].default: number out of range"},
            {R"({"states": [{"name": "A", "speed": 1e999}]})", "is not valid JSON at states[0].speed: "},
        },
        [](engine::AnimationLibrary& library) { library.controller("bad"); });
}

// A name that climbs out of the folder and a name with no content behind it both end in the same
// exception type, so callers need to catch only one.
TEST(AnimationContent, ABadNameOrMissingFileIsAContentError) {
    engine::AnimationLibrary library;
    EXPECT_THROW(library.clip("../secrets"), engine::ContentError);
    EXPECT_THROW(library.clip("nowhere"), engine::ContentError);
}

TEST(AnimationContent, ABrokenClipIsReportedOnceAndItsUsersCarryOn) {
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "Animation", "clip": "broken"}]},
        {"name": "B", "components": [{"type": "Animation", "clip": "broken"}]},
        {"name": "C", "components": [{"type": "Animation", "clip": "fine"}], "children": [{"name": "Gauge",
            "components": [{"type": "Gauge"}]}]}]})";
    // The broken clip has a string where a boolean belongs. The fine one moves fill from 0 to 1
    // over one second, so half a second of play should leave it at 0.5.
    AnimationWorld w(scene, {{"broken", R"({"loop": "yes"})"},
                             {"fine", R"({"length": 1, "properties": [{"path": "Gauge", "component": "Gauge",
                                         "field": "fill", "keys": [[0, 0], [1, 1]]}]})"}});
    w.load();
    engine::GameObject& a = w.object("A");
    // Switching A off and on gives its component a second chance to ask for the broken clip. With
    // B using it too, the single error expected below shows that neither repeats the report.
    a.setActive(false);
    a.setActive(true);
    w.tw.advance(0.5);
    EXPECT_EQ(w.errors(), 1);
    EXPECT_TRUE(w.tw.log().contains("Animation: [animation 'broken'] loop: expected true or false (used by A)"));
    EXPECT_FALSE(w.component<engine::Animation>("A").isPlaying());
    EXPECT_NEAR(w.component<animation_test::Gauge>("C/Gauge").fill, 0.5f, 1e-4f);
}

TEST(AnimationContent, SceneFaultsFailTheLoadNamingTheAnimatorField) {
    // These messages are looked for anywhere in the log rather than after a fixed prefix, because
    // load() logs the fault instead of throwing it.
    const Fault faults[] = {
        {R"({"type": "Animator", "controller": {"states": []}})",
         "component 'Animator', field 'controller': states: expected a non-empty array"},
        {R"({"type": "Animator", "controller": 3})",
         "field 'controller': expected a controller name or an inline controller"},
        {R"({"type": "Animator"})", R"(component 'Animator': an Animator needs a "controller")"},
        {R"({"type": "Animation"})", R"(component 'Animation': an Animation needs a "clip")"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.json);
        AnimationWorld w(std::string(R"({"objects": [{"name": "Hero", "components": [)") + f.json + "]}]}", {});
        w.load();
        // An empty name means no scene became active: one bad component fails the whole load,
        // unlike a broken clip file, which only stops its own users.
        EXPECT_EQ(w.tw->activeSceneName(), "");
        EXPECT_TRUE(w.tw.log().contains(f.message)) << w.tw.log().captured().back().text;
    }
}

// The example clip and controller shipped in content/animations/ drive an
// engine Image through the content folder.
TEST(AnimationContent, ShippedExamplesRefillAnImageGauge) {
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
    engine::World world(std::move(setup));
    world.log().capture();
    engine::registerUiTypes(world.types());
    engine::registerAnimationTypes(world.types());

    engine::GameObject& hud = world.createObject("Hud");
    // The object stays inactive until the controller's name is set, because the animator takes up
    // its controller on activation. The state is already "Idle" below before any frame has run.
    hud.setActive(false);
    auto& gauge = world.createObject("Gauge", &hud).addComponent<engine::Image>();
    auto& animator = hud.addComponent<engine::Animator>();
    animator.controller.name = "gauge_controller";
    hud.setActive(true);
    ASSERT_EQ(animator.currentStateName(), "Idle");

    animator.setTrigger("Refill");
    // One frame is enough to take the trigger and enter the new state, whose clip starts the gauge
    // at 0.
    world.frame(test_support::TestWorld::kFrame);
    EXPECT_EQ(animator.currentStateName(), "Refilling");
    EXPECT_FLOAT_EQ(gauge.fillAmount, 0.0f);
    // The refill lasts about 600 frames, so 300 leave the gauge half full and the next 300 fill it
    // and let the animator return to "Idle", where the gauge keeps its 1.0.
    for (int i = 0; i < 300; ++i) world.frame(test_support::TestWorld::kFrame);
    EXPECT_NEAR(gauge.fillAmount, 0.5f, 1e-4f);
    for (int i = 0; i < 300; ++i) world.frame(test_support::TestWorld::kFrame);
    EXPECT_EQ(animator.currentStateName(), "Idle") << "back when the refill is done";
    EXPECT_NEAR(gauge.fillAmount, 1.0f, 1e-4f);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(world.log().captured().empty()) << world.log().captured().front().text;
}

// A giant's shipped controller: off a ledge it falls and lands when the
// ground takes it; a jump plays on through its own landing; a flight ended
// in the air falls.
TEST(AnimationContent, AGiantFallsOffALedgeAndLandsButAJumpKeepsItsOwnArc) {
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
    engine::World world(std::move(setup));
    world.log().capture();
    engine::registerAnimationTypes(world.types());
    engine::GameObject& giant = world.createObject("Giant");
    giant.setActive(false);
    auto& animator = giant.addComponent<engine::Animator>();
    animator.controller.name = "giant_basalt";
    giant.setActive(true);
    // Steps whole frames until at least the given time has passed, so a run can overshoot by part
    // of a frame.
    const auto run = [&](double seconds) {
        constexpr double kFrame = test_support::TestWorld::kFrame;
        for (double t = 0; t < seconds; t += kFrame) world.frame(kFrame);
    };

    animator.setFloat("InputMagnitude", 1.0f);
    run(0.5);
    ASSERT_EQ(animator.currentStateName(), "Locomotion");
    animator.setBool("IsGrounded", false);
    run(0.5);
    EXPECT_EQ(animator.currentStateName(), "Fall");
    // Input goes to zero before the landing so that "Land" leads to "Idle" and not back to
    // "Locomotion".
    animator.setFloat("InputMagnitude", 0.0f);
    animator.setBool("IsGrounded", true);
    // Kept to a few frames so the check sees "Land" before it has played out; the full second that
    // follows lets it finish.
    run(0.05);
    EXPECT_EQ(animator.currentStateName(), "Land");
    run(1.0);
    EXPECT_EQ(animator.currentStateName(), "Idle");

    // The jump is entered directly while the giant still counts as grounded. Leaving the ground
    // first would let the ledge fall take over, as it did from "Locomotion".
    animator.crossFade("Jump", 0.1);
    animator.setBool("IsGrounded", false);
    // Half a second off the ground was enough to fall from the ledge, yet a full second leaves
    // "Jump" playing.
    run(1.0);
    EXPECT_EQ(animator.currentStateName(), "Jump");
    animator.setBool("IsFlying", true);
    run(0.5);
    ASSERT_EQ(animator.currentStateName(), "Fly");
    // IsGrounded is still false here, so the end of the flight leads to "Fall" and not to a
    // landing.
    animator.setBool("IsFlying", false);
    run(0.5);
    EXPECT_EQ(animator.currentStateName(), "Fall");
    // Only errors are counted, so other log entries do not fail this test, whereas the gauge test
    // wants an empty log.
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
