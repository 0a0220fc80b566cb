/*
 * Drives a hero built in code through jump, take-off, flight and landing by simulated keys and a
 * stick axis, and checks stamina, velocity, gravity, capsule shape and on-screen buttons. Flyer
 * builds the world and wires the controller; its helpers build on each other, flyHigh() on
 * takeOff() and takeOff() on jump(), since flight starts only in the air. Flags such as isFlying
 * change in the frame of the key press, while gravity and the capsule follow a frame later, so the
 * tests step an extra frame before reading those. The last test uses a scene file instead, to
 * check the field names.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HeroFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "hero/FlyingController.h"
#include "hero/FlyingInput.h"

using hero::FlyingController;
using hero::FlyingInput;
using hero_test::framesIn;
using hero_test::HeroScene;
using hero_test::Json;

namespace {

// The step of one simulated frame as a float, for working out by hand what the controller adds and
// eases per frame.
constexpr float kFrame = static_cast<float>(test_support::TestWorld::kFrame);

// A 2 m hero of radius 0.5 on flat ground (top at y = 0), with the on-screen
// buttons that follow it between ground and air.
struct Flyer : HeroScene {
    // These pointers own nothing. The constructor aims them at components living in the world of
    // the base class, which outlives them.
    FlyingController* hero = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Animator* animator = nullptr;
    engine::InputSystem* input = nullptr;

    // `withJumpState`: the jump then cross-fades for a moment.
    explicit Flyer(bool withJumpState = false) : HeroScene(Json::parse(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
        {"name": "Canvas", "children": [
          {"name": "Fly", "components": [{"type": "Image"}, {"type": "Text", "text": "FLY"}]},
          {"name": "Up", "components": [{"type": "Image"}]},
          {"name": "Down", "components": [{"type": "Image"}]},
          {"name": "MobileInputs", "active": false},
          {"name": "Power1", "components": [{"type": "Button"}]},
          {"name": "Power2", "components": [{"type": "Button"}]},
          {"name": "CarButton", "components": [{"type": "Button"}]}]}]})")) {
        // The scene has to be in place first: the hero is created in the live world, and at()
        // below looks up the loaded canvas objects.
        load();
        input = &engine::ensureInput(tw.world());
        engine::GameObject& h = tw->createObject("Hero");
        body = &h.addComponent<engine::Rigidbody>();
        body->mass = 80.0f;
        capsule = &h.addComponent<engine::CapsuleCollider>();
        // Half of the 2 m height, which puts the capsule's bottom at the object's origin, so
        // height() reads the height of the feet.
        capsule->center = {0.0f, 1.0f, 0.0f};
        hero = &h.addComponent<FlyingController>();
        h.addComponent<FlyingInput>();
        animator = &h.addComponent<engine::Animator>();
        Json graph = Json::parse(R"({"parameters": [{"name": "IsFlying", "type": "bool"}], "states": [{"name": "Idle"}]})");
        if (withJumpState) graph["states"].push_back({{"name", "Jump"}});
        animator->controller.inlineController =
            std::make_shared<engine::AnimatorController>(engine::AnimatorController::fromJson(graph));
        hero->Fly_button = &at("Canvas/Fly");
        hero->Fly_buttons_Up = &at("Canvas/Up");
        hero->Fly_buttons_Down = &at("Canvas/Down");
        hero->mobile_inputs = &at("Canvas/MobileInputs");
        hero->power1 = &at("Canvas/Power1");
        hero->power2 = &at("Canvas/Power2");
        hero->car_button = &at("Canvas/CarButton");
        // Half a second for the hero to settle on the ground, so that each test starts from a
        // standing hero.
        tw.advance(0.5);
    }

    void hold(const char* key, bool down) { input->setButton(engine::InputDevice::Keyboard, key, down); }
    // Holds the key for exactly one frame. The release is set but not stepped, so a test that
    // presses the same key twice steps a frame in between.
    void press(const char* key) {
        hold(key, true);
        tw.frame();
        hold(key, false);
    }
    float height() { return hero->transform().position().y; }
    bool flyingParameter() { return animator->getBool("IsFlying"); }

    // A failing ASSERT here leaves only this helper, not the test that called it, so the test's
    // later checks may fail as a consequence. The first failure reported is the one to read.
    void jump() {
        press("space");
        ASSERT_TRUE(hero->isJumping);
        // The jump flag is set in the frame of the press, but leaving the ground takes a little
        // longer.
        tw.advance(0.25);
        ASSERT_FALSE(hero->isGrounded);
    }
    // Airborne by a jump, then flying, and a frame for the gravity to go.
    void takeOff() {
        jump();
        press("x");
        ASSERT_TRUE(hero->isFlying);
        tw.frame();
    }
    // Flying well above the ground and at rest there.
    void flyHigh() {
        takeOff();
        hold("space", true);
        tw.advance(3.0);
        hold("space", false);
        // With the key released the climb eases away, and two seconds bring the hero to rest
        // before a test measures anything.
        tw.advance(2.0);
        ASSERT_TRUE(hero->isFlying);
        ASSERT_GT(height(), 10.0f);
    }

    bool imageOn(const char* path) { return get<engine::Image>(path).enabled(); }
    bool clickable(const char* path) { return get<engine::Button>(path).interactable; }
};

TEST(Flying, FlyTakesOffOnlyInTheAirWithMoreStaminaThanTheMoveCost) {
    struct Case {
        const char* name;
        // Not looked at when blending is set, as that branch presses the jump key itself.
        bool jump;
        float stamina;  // < 0: as the jump left it
        bool blending;
        bool takesOff;
    };
    const Case cases[] = {
        {"on the ground", false, -1.0f, false, false},
        {"during a jump", true, -1.0f, false, true},
        {"stamina equal to the move cost", true, 10.0f, false, false},
        {"stamina just above it", true, 10.01f, false, true},
        {"while the jump is still blending in", true, -1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flyer f(c.blending);
        // The stamina rows rest on this default: 10 equals the cost and is refused, 10.01 is above
        // it and takes off.
        ASSERT_EQ(f.hero->flyStaminaMove, 10.0f);
        if (c.blending) {
            // A bare key press instead of jump(), whose quarter second would let the cross-fade
            // run on. Here the fly key comes in the very next frame.
            f.press("space");
        } else if (c.jump) {
            f.jump();
        }
        if (c.stamina >= 0.0f) f.hero->currentStamina = c.stamina;
        f.press("x");
        EXPECT_EQ(f.hero->isFlying, c.takesOff);
        EXPECT_EQ(f.flyingParameter(), c.takesOff);
        if (c.takesOff) {
            EXPECT_FALSE(f.hero->isJumping);
        }
        f.tw.frame();
        EXPECT_EQ(f.body->useGravity, !c.takesOff) << "gravity goes with the next fly step";
    }
}

TEST(Flying, HoveringHoldsHeightAndCostsNothingWhileMovingOrClimbingCosts10PerSecond) {
    struct Case {
        const char* name;
        const char* key;  // held, or nullptr
        float drain;      // per second
    };
    for (const Case& c : {Case{"hovering", nullptr, 0.0f}, Case{"moving", "w", 10.0f}, Case{"climbing", "space", 10.0f}}) {
        SCOPED_TRACE(c.name);
        Flyer f;
        f.takeOff();
        f.tw.advance(2.0);  // the take-off's rise eased away
        if (c.key) f.hold(c.key, true);
        // The key needs a moment to turn into movement; measuring from the press would mix in
        // frames charged at the idle rate.
        f.tw.advance(0.25);
        const float before = f.hero->currentStamina;
        const float y = f.height();
        // 60 frames are one second, so the loss over them is the rate itself: moving from 80 would
        // leave 70, hovering would leave 80.
        f.tw.frames(60);
        ASSERT_TRUE(f.hero->isFlying);
        EXPECT_NEAR(f.hero->currentStamina, before - c.drain, 1e-3f);
        if (!c.key) {
            EXPECT_NEAR(f.height(), y, 0.05f) << "a hover stays put";
        }
        EXPECT_GT(f.hero->currentStaminaRecoveryDelay, 0.0f) << "no recovery while flying";
    }
}

TEST(Flying, RunningOutOfStaminaEndsTheFlightOnlyWhenThereIsACost) {
    struct Case {
        const char* name;
        float axis;  // "left y", the movement input speed
        float stamina;
        float drainedTo;
        bool staysFlying;
    };
    // One frame of moving costs 10 / 60, about 0.167, which is more than the 0.05 left, so stamina
    // stops at 0 and the flight ends in that update. An axis of 0.1 lies on the border between
    // idle and moving, and the two decisions treat it differently: 5 stays 5, so the drain takes
    // the idle rate, yet at 0 the flight ends, so the stop takes the moving rate.
    const Case cases[] = {
        {"moving: drained to 0 and stopped in the same update", 1.0f, 0.05f, 0.0f, false},
        {"hovering at 0 goes on", 0.0f, 0.0f, 0.0f, true},
        {"exactly 0.1 drains at the idle rate", 0.1f, 5.0f, 5.0f, true},
        {"exactly 0.1 at 0 stops at the moving rate", 0.1f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flyer f;
        f.takeOff();
        f.tw.advance(1.0);  // the take-off's rise eased away
        f.input->setAxis("left y", c.axis);
        f.tw.frames(3);  // the movement input speed follows the stick
        ASSERT_TRUE(f.hero->isFlying);
        // The border rows mean something only if the controller sees the very value of the stick,
        // so a smoothed or scaled one fails here first.
        ASSERT_FLOAT_EQ(f.hero->inputMagnitude, c.axis);
        // Set last, after the settling frames, so that just the one frame below can drain it.
        f.hero->currentStamina = c.stamina;
        f.tw.frame();
        EXPECT_FLOAT_EQ(f.hero->currentStamina, c.drainedTo);
        EXPECT_EQ(f.hero->isFlying, c.staysFlying);
        EXPECT_EQ(f.flyingParameter(), c.staysFlying);
        EXPECT_EQ(f.body->useGravity, !c.staysFlying);
        // The rest checks the fall, which only a finished flight has.
        if (c.staysFlying) continue;
        const float y = f.height();
        f.tw.advance(0.3);
        EXPECT_LT(f.height(), y - 0.1f) << "it falls";
    }
}

TEST(Flying, ClimbWinsOverDiveAndSettlesAtTheForceOverTheEasingRate) {
    struct Case {
        const char* name;
        bool up, down;
        int command;
        float sign;
    };
    const Case cases[] = {
        {"climb", true, false, 1, 1.0f},
        {"both held", true, true, 1, 1.0f},
        {"dive", false, true, -1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flyer f;
        // The height gives the dive room, as touching the ground would end the flight before the
        // speed settles.
        f.flyHigh();
        f.hold("space", c.up);
        f.hold("left shift", c.down);
        f.tw.frame();
        EXPECT_EQ(f.hero->flyUpDownChange, c.command);
        // Each frame adds force × dt, then eases by lerp × dt: the fixed point,
        // a little under force / lerp.
        const float add = f.hero->flyUpDownForce * kFrame;
        const float ease = f.hero->flyForceLerp * kFrame;
        // Solves s = (s + add) × (1 - ease) for s. A force of 30 with an easing of 4, for
        // instance, gives add = 0.5 and ease = 1/15, so s = 0.5 × 14 = 7, against 30 / 4 = 7.5.
        const float steady = add * (1.0f - ease) / ease;
        // The gap between the two values is exactly one frame's add, so this tolerance also bounds
        // the force: at 60 frames a second it holds up to about 36. Raise it if the default force
        // grows beyond that.
        ASSERT_NEAR(steady, f.hero->flyUpDownForce / f.hero->flyForceLerp, 0.6f);
        f.tw.advance(2.0);
        EXPECT_NEAR(f.body->velocity().y, c.sign * steady, 0.05f);

        f.hold("space", false);
        f.hold("left shift", false);
        f.tw.advance(3.0);
        EXPECT_EQ(f.hero->flyUpDownChange, 0);
        EXPECT_NEAR(f.body->velocity().y, 0.0f, 0.05f) << "let go: back to a hover";
    }
}

TEST(Flying, FlyingForwardSettlesAboveFlyForwardAtAHeldHeight) {
    Flyer f;
    f.flyHigh();
    const float y = f.height();
    f.hold("w", true);
    f.tw.advance(3.0);
    // Each step eases toward flyForward at 4 per second and adds flyForward
    // more per second: the balance is a quarter above it.
    const glm::vec3 v = f.body->velocity();
    // At the balance 4 × (v - flyForward) = flyForward, hence the factor 1.25; a flyForward of 10
    // would settle at 12.5.
    EXPECT_NEAR(v.z, 1.25f * f.hero->flyForward, 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.height(), y, 0.05f);
}

TEST(Flying, TouchingTheGroundEndsTheFlightAtOnce) {
    Flyer f;
    f.takeOff();
    f.hold("left shift", true);
    // Stops at the first grounded frame, and no further frame is stepped before the checks, so the
    // flight must end in the frame of the landing. The bound of 300 frames, 5 s, keeps a hero that
    // does not come down from hanging the test.
    for (int i = 0; i < 300 && !f.hero->isGrounded; ++i) f.tw.frame();
    ASSERT_TRUE(f.hero->isGrounded) << "the dive reaches the ground";
    EXPECT_FALSE(f.hero->isFlying);
    EXPECT_FALSE(f.flyingParameter());
    EXPECT_TRUE(f.body->useGravity);
}

// A jump keeps the kit's rule (no blow in the air); a flying giant strikes.
TEST(Flying, StrikesInFlightButNotInAJump) {
    Flyer f;
    f.jump();
    f.hero->lightAttack();
    EXPECT_EQ(f.hero->currentAttack(), 0) << "mid-jump";
    f.press("x");
    ASSERT_TRUE(f.hero->isFlying);
    // Taken right before the blow with no frame in between, so the drop checked below is the
    // blow's own cost and not the drain of flying.
    const float stamina = f.hero->currentStamina;
    f.hero->lightAttack();
    EXPECT_EQ(f.hero->currentAttack(), 1);
    EXPECT_LT(f.hero->currentStamina, stamina) << "the blow costs its stamina";
}

TEST(Flying, TheCapsuleIsASphereWhileFlyingAndStandsAgainAfter) {
    Flyer f;
    // Different from the standing radius of 0.5, so the change can be seen, and set before the
    // take-off that applies it.
    f.hero->flyColliderRadius = 0.3f;
    f.takeOff();
    EXPECT_FLOAT_EQ(f.capsule->radius, 0.3f);
    // The height may miss the diameter by a twentieth of the radius: 0.6 give or take 0.015.
    EXPECT_NEAR(f.capsule->height, 2 * 0.3f, 0.05f * 0.3f) << "as long as it is wide: a sphere";
    f.tw.advance(1.0);
    EXPECT_TRUE(f.hero->isFlying) << "the sphere does not land the hero in mid-air";

    f.press("x");
    EXPECT_FALSE(f.hero->isFlying) << "fly again toggles off";
    EXPECT_TRUE(f.body->useGravity);
    EXPECT_FALSE(f.flyingParameter());
    // The flight ended in the frame of the press; the capsule gets its standing shape back in the
    // next one.
    f.tw.frame();
    EXPECT_FLOAT_EQ(f.capsule->radius, 0.5f);
    EXPECT_FLOAT_EQ(f.capsule->height, 2.0f);
    EXPECT_EQ(f.capsule->center, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(Flying, OnScreenButtonsFollowGroundAirAndFlight) {
    for (const bool missionDone : {false, true}) {
        SCOPED_TRACE(missionDone);
        // Mission is static and HeroScene's constructor puts it back to false, so it can only be
        // set once the Flyer exists. The same reset keeps a true left by this test out of the next
        // scene.
        Flyer f;
        // A completed mission has taken the regular controls away already.
        level::vGameController::Mission = missionDone;
        if (missionDone) f.at("Canvas/MobileInputs").setActive(false);
        // Ground and the climb and dive buttons are separate arguments because they do not mirror
        // each other: in a plain jump the hero is off the ground without those two buttons. The
        // regular controls also depend on the mission, so landing must not bring them back once it
        // is done.
        const auto expect = [&](const char* when, bool grounded, bool upDown) {
            SCOPED_TRACE(when);
            EXPECT_EQ(f.imageOn("Canvas/Fly"), !grounded);
            EXPECT_EQ(f.get<engine::Text>("Canvas/Fly").enabled(), !grounded) << "its label with it";
            EXPECT_EQ(f.imageOn("Canvas/Up"), upDown);
            EXPECT_EQ(f.imageOn("Canvas/Down"), upDown);
            EXPECT_EQ(f.shown("Canvas/MobileInputs"), grounded && !missionDone);
            for (const char* b : {"Canvas/Power1", "Canvas/Power2", "Canvas/CarButton"})
                EXPECT_EQ(f.clickable(b), grounded) << b;
        };
        f.tw.frames(2);
        expect("standing", true, false);
        f.jump();
        expect("jumping", false, false);
        f.press("x");
        f.tw.frames(2);
        expect("flying", false, true);
        f.press("x");
        f.tw.frames(2);
        // Ending the flight in mid-air leaves the climb and dive buttons on; they go with the
        // landing.
        expect("toggled off in the air", false, true);
        for (int i = 0; i < 300 && !f.hero->isGrounded; ++i) f.tw.frame();
        f.tw.frames(2);
        expect("landed", true, false);
    }
}

TEST(Flying, SceneFilesSetTheFlySettingsButtonsAndBindingsByName) {
    const std::pair<const char*, float FlyingController::*> settings[] = {
        {"flyStaminaIdle", &FlyingController::flyStaminaIdle},   {"flyStaminaMove", &FlyingController::flyStaminaMove},
        {"flyForward", &FlyingController::flyForward},           {"flyUpDownForce", &FlyingController::flyUpDownForce},
        {"flyForceLerp", &FlyingController::flyForceLerp},       {"flyColliderRadius", &FlyingController::flyColliderRadius},
    };
    Json controller = {{"type", "FlyingController"}, {"maxStamina", 321}};
    // Each setting gets a value of its own, 1.5 for the first up to 6.5 for the sixth, so a name
    // bound to the wrong field is noticed.
    for (std::size_t i = 0; i < std::size(settings); ++i) controller[settings[i].first] = 1.5 + static_cast<double>(i);
    const char* buttons[] = {"Fly_button", "Fly_buttons_Up", "Fly_buttons_Down", "mobile_inputs", "power1", "power2",
                             "car_button"};
    Json scene = {{"objects", Json::array()}};
    for (const char* b : buttons) {
        // Each reference field points at an object named after the field itself, so two swapped
        // fields would fail the checks below.
        controller[b] = b;
        scene["objects"].push_back({{"name", b}});
    }
    // Each binding gives only one of its parts, so the other parts show the defaults. The scene's
    // "jumpInput" is read back below from the member jumpButton.
    const Json input = {{"type", "FlyingInput"},
                        {"flyInput", {{"key", "f"}}},
                        {"flyDownInput", {{"joystick", "b"}}},
                        {"jumpInput", {{"key", "j"}}}};
    scene["objects"].push_back(
        {{"name", "Hero"}, {"components", {{{"type", "Rigidbody"}}, {{"type", "CapsuleCollider"}}, controller, input}}});
    HeroScene s(scene);
    s.load();
    ASSERT_EQ(s.tw.log().count(engine::LogLevel::Error), 0);
    auto& hero = s.get<FlyingController>("Hero");
    for (std::size_t i = 0; i < std::size(settings); ++i)
        EXPECT_FLOAT_EQ(hero.*settings[i].second, 1.5f + static_cast<float>(i)) << settings[i].first;
    EXPECT_FLOAT_EQ(hero.maxStamina, 321.0f) << "the kit's fields come along";
    EXPECT_EQ(hero.Fly_button.get(), &s.at("Fly_button"));
    EXPECT_EQ(hero.Fly_buttons_Up.get(), &s.at("Fly_buttons_Up"));
    EXPECT_EQ(hero.Fly_buttons_Down.get(), &s.at("Fly_buttons_Down"));
    EXPECT_EQ(hero.mobile_inputs.get(), &s.at("mobile_inputs"));
    EXPECT_EQ(hero.power1.get(), &s.at("power1"));
    EXPECT_EQ(hero.power2.get(), &s.at("power2"));
    EXPECT_EQ(hero.car_button.get(), &s.at("car_button"));
    auto& reader = s.get<FlyingInput>("Hero");
    EXPECT_EQ(reader.flyInput.key, "f");
    EXPECT_EQ(reader.flyDownInput.joystickButton, "b");
    EXPECT_EQ(reader.flyDownInput.key, "left shift") << "absent keys keep their default";
    EXPECT_EQ(reader.flyUpInput.key, "space");
    EXPECT_EQ(reader.jumpButton.key, "j");
}

}  // namespace
