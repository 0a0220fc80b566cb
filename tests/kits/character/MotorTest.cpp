/*
 * Runs a ThirdPersonController through simulated frames in a CharacterWorld and checks what its
 * body, capsule, health and stamina do. A recording controller and a recording input both write to
 * one journal that the controller owns, so calls from the two components can be compared as a
 * single ordered list. The recording overrides of motor and input steps note their name and then
 * call the base step, so the behaviour under test stays the real one. Tests on the ground let the
 * hero settle before they jump, crouch, roll, hurt it or press keys, because those checks start
 * from a standing hero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kits/character/CharacterFixtures.h"

using character_test::CharacterWorld;
using kits::ThirdPersonController;
using kits::ThirdPersonInput;

namespace {

// Writes every motor step and hook into one journal, steps as they begin
// (checkStamina also as it ends, to show the hook inside it).
class RecordingController : public ThirdPersonController {
public:
    // Mutable because the two suppress hooks are const and still have to record that they were
    // asked.
    mutable std::vector<std::string> journal;
    bool suppressGravity = false;
    bool suppressAir = false;
    bool customShape = false;
    // Zero or less makes customCapsuleShape leave the capsule alone. The default differs from the
    // standing height of 2.0, so a test can tell which of the two shapes won.
    float customHeight = 0.8f;

protected:
    void checkHealth() override { note("checkHealth"); ThirdPersonController::checkHealth(); }
    void checkStamina() override {
        note("checkStamina{");
        ThirdPersonController::checkStamina();
        note("checkStamina}");
    }
    void checkGround() override { note("checkGround"); ThirdPersonController::checkGround(); }
    void checkRagdoll() override { note("checkRagdoll"); ThirdPersonController::checkRagdoll(); }
    void controlCapsule() override { note("controlCapsule"); ThirdPersonController::controlCapsule(); }
    void controlJumpBehaviour() override { note("controlJumpBehaviour"); ThirdPersonController::controlJumpBehaviour(); }
    void controlLocomotion() override { note("controlLocomotion"); ThirdPersonController::controlLocomotion(); }
    void staminaRecovery() override { note("staminaRecovery"); ThirdPersonController::staminaRecovery(); }
    void healthRecovery() override { note("healthRecovery"); ThirdPersonController::healthRecovery(); }
    void physicsStep() override { note("physicsStep"); ThirdPersonController::physicsStep(); }

    void onStaminaCheck() override { note("onStaminaCheck"); }
    // The height is written whatever the hook then returns. When it returns false, the motor has
    // to put its own shape back over that height, which the declining case of the capsule test
    // relies on.
    bool customCapsuleShape() override {
        note("customCapsuleShape");
        if (customHeight > 0.0f) capsule()->setHeight(customHeight);
        return customShape;
    }
    void afterJumpBehaviour() override { note("afterJumpBehaviour"); }
    bool suppressExtraGravity() const override {
        note("suppressExtraGravity");
        return suppressGravity;
    }
    bool suppressAirControl() const override {
        note("suppressAirControl");
        return suppressAir;
    }
    void onPhysicsStep() override { note("onPhysicsStep"); }

private:
    void note(const char* what) const { journal.emplace_back(what); }
};

// Has to be paired with a RecordingController, since it keeps no journal of its own. Both hooks
// without a base call, afterJumpInput and afterAirControl, just record.
class RecordingInput : public ThirdPersonInput {
protected:
    void moveInput() override { note("moveInput"); ThirdPersonInput::moveInput(); }
    void toggleInput() override { note("toggleInput"); ThirdPersonInput::toggleInput(); }
    void jumpInput() override { note("jumpInput"); ThirdPersonInput::jumpInput(); }
    void afterJumpInput() override { note("afterJumpInput"); }
    void rollInput() override { note("rollInput"); ThirdPersonInput::rollInput(); }
    void attackInput() override { note("attackInput"); ThirdPersonInput::attackInput(); }
    void afterAirControl() override { note("afterAirControl"); }

private:
    // The cast is unchecked: with another controller type behind controller(), writing to the
    // journal would be undefined behaviour.
    void note(const char* what) { static_cast<RecordingController*>(controller())->journal.emplace_back(what); }
};

long count(const std::vector<std::string>& lines, const std::string& what) {
    return std::count(lines.begin(), lines.end(), what);
}

TEST(Motor, AFallingBodyLandsAndReportsGroundedHardOnlyFromHigh) {
    struct Case {
        float dropHeight;
        bool hard;
    };
    for (const Case c : {Case{2.0f, false}, Case{9.0f, true}}) {
        SCOPED_TRACE(c.dropHeight);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero({0.0f, c.dropHeight, 0.0f});
        bool groundedInTheAir = false;
        bool landedHard = false;
        // Tracks the minimum over the whole run, because the capsule is back at full height by the
        // time the loop ends.
        float lowestCapsule = hero.capsule()->height;
        // The frames have to cover the fall, the landing and the time a hard landing takes to wear
        // off, since the checks below expect a hero standing normally again.
        for (int i = 0; i < 150; ++i) {
            cw.tw.frame();
            if (hero.isGrounded && hero.feetPosition().y > 0.3f) groundedInTheAir = true;
            // Latched, because isHardLanding is cleared again before the loop is over.
            landedHard = landedHard || hero.isHardLanding;
            lowestCapsule = std::min(lowestCapsule, hero.capsule()->height);
        }
        EXPECT_FALSE(groundedInTheAir);
        EXPECT_TRUE(hero.isGrounded);
        EXPECT_NEAR(hero.feetPosition().y, 0.0f, 0.05f);
        EXPECT_NEAR(glm::length(hero.rigidbody()->velocity()), 0.0f, 0.1f);
        EXPECT_EQ(landedHard, c.hard);
        EXPECT_EQ(lowestCapsule < 2.0f, c.hard) << "a hard landing shrinks the capsule";
        EXPECT_FALSE(hero.isHardLanding) << "and it wears off";
        EXPECT_FLOAT_EQ(hero.capsule()->height, 2.0f);
    }
}

TEST(Motor, AHeroLeftTiltedStillStandsOnTheGround) {
    // As a hero put down with a car's slope tilt: the probe starts inside its
    // own tilted capsule and must not take it for steep ground.
    for (const glm::vec3 tilt : {glm::vec3(0.0f), glm::vec3(8.0f, 135.0f, -5.0f), glm::vec3(-12.0f, 40.0f, 10.0f)}) {
        SCOPED_TRACE(tilt.x);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero({0.0f, 0.05f, 0.0f});
        hero.transform().setEulerAngles(tilt);
        cw.settle();
        EXPECT_TRUE(hero.isGrounded);
        EXPECT_LT(hero.groundDistance(), hero.groundMinDistance);
    }
}

TEST(Motor, AJumpReachesItsHeightAndLandsAfterTheBallisticTime) {
    struct Case {
        float jumpHeight;
        float extraGravity;
    };
    for (const Case c : {Case{1.5f, 10.0f}, Case{3.0f, 0.0f}}) {
        SCOPED_TRACE(c.jumpHeight);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero({0.0f, 0.0f, 0.0f});
        hero.jumpHeight = c.jumpHeight;
        hero.extraGravity = c.extraGravity;
        cw.settle();
        ASSERT_TRUE(hero.isGrounded);
        // The launch speed for height h is sqrt(2gh), so the rise takes that speed divided by g.
        // Extra gravity enters the fall alone, which makes it shorter. If g were 10, a 1.5 m jump
        // with 10 extra would rise for 0.55 s and fall for sqrt(3 / 20) = 0.39 s, while 3 m
        // without extra would take 0.77 s each way.
        const float g = glm::length(cw.physics->gravity());
        const float rise = std::sqrt(2.0f * g * c.jumpHeight) / g;
        const float fall = std::sqrt(2.0f * c.jumpHeight / (g + c.extraGravity));
        const float start = hero.feetPosition().y;

        hero.jump();
        ASSERT_TRUE(hero.isJumping);
        // The cost is taken inside jump() itself, before any frame has run.
        EXPECT_FLOAT_EQ(hero.currentStamina, hero.maxStamina - hero.jumpStamina);
        float peak = start;
        int frames = 0;
        // The hero is still grounded when jump() returns, so a frame must pass before isGrounded
        // can mean a landing. The cap of 600 frames ends the loop if the hero never comes down.
        do {
            cw.tw.frame();
            ++frames;
            peak = std::max(peak, hero.feetPosition().y);
        } while (!hero.isGrounded && frames < 600);
        EXPECT_NEAR(frames * CharacterWorld::kFrame, rise + fall, 4 * CharacterWorld::kFrame);
        EXPECT_NEAR(peak - start, c.jumpHeight, 0.1f);
        EXPECT_FALSE(hero.isJumping);
    }
}

TEST(Motor, StepsAndHooksRunInTheirOrderEachFrameAndPhysicsStep) {
    CharacterWorld cw;
    auto& hero = cw.hero<RecordingController, RecordingInput>({0.0f, 50.0f, 0.0f});
    // Keeps the capsule hook as a pure recorder here, so it doesn't resize the falling body.
    hero.customHeight = 0.0f;
    // Falling by then, so that every physics hook is asked.
    cw.tw.frames(3);
    // Physics advances in fixed steps, so a frame need not contain exactly one. Up to three frames
    // are tried, each with a cleared journal, until one holds a single step, as the expected list
    // does.
    for (int i = 0; i < 3; ++i) {
        hero.journal.clear();
        cw.tw.frame();
        if (count(hero.journal, "physicsStep") == 1) break;
    }
    // Physics comes first, with the input's afterAirControl called from within that part. The
    // controller's own steps follow, and the input's reading of keys closes the frame. Moving a
    // step in either class changes this list.
    const std::vector<std::string> expected = {
        "physicsStep", "suppressExtraGravity", "onPhysicsStep", "suppressAirControl", "afterAirControl",
        "checkHealth", "checkStamina{", "onStaminaCheck", "checkStamina}", "checkGround", "checkRagdoll",
        "controlCapsule", "customCapsuleShape", "controlJumpBehaviour", "afterJumpBehaviour",
        "controlLocomotion", "staminaRecovery", "healthRecovery",
        "moveInput", "toggleInput", "jumpInput", "afterJumpInput", "rollInput", "attackInput"};
    EXPECT_EQ(hero.journal, expected);
}

TEST(Motor, SuppressionHooksSwitchOffExtraGravityAndAirControlSeparately) {
    struct Case {
        bool gravity;
        bool air;
    };
    // Each hook is switched on alone, so a hook that also disabled the other effect would fail its
    // case.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity << " air " << c.air);
        CharacterWorld cw;
        auto& hero = cw.hero<RecordingController, ThirdPersonInput>({0.0f, 100.0f, 0.0f});
        hero.suppressGravity = c.gravity;
        hero.suppressAir = c.air;
        cw.hold("w", true);
        cw.tw.advance(1.0);
        const glm::vec3 v = hero.rigidbody()->velocity();
        const float g = glm::length(cw.physics->gravity());
        // Uses the time physics has really simulated, which can differ from the requested second
        // by a fraction of a step.
        const float t = static_cast<float>(cw.physics->stepCount() * engine::Time::fixedDeltaTime);
        // Speed after falling from rest is acceleration times time. With g and extra gravity both
        // 10, one second would give 20 m/s, or 10 m/s when the hook suppresses the extra part.
        const float expectedFall = c.gravity ? g * t : (g + hero.extraGravity) * t;
        EXPECT_NEAR(-v.y, expectedFall, 0.05f * expectedFall);
        if (c.air) {
            EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 0.0f, 1e-3f);
        } else {
            EXPECT_GT(v.z, 0.5f * hero.airSpeed) << "steered forward";
        }
    }
}

TEST(Motor, ACustomCapsuleShapeHoldsOnlyWhenNothingElseShapesTheCapsule) {
    // Custom is the height set by the hook, Standing is 2.0, and Shrunk is 2.0 times
    // crouchHeightFactor, shared by crouching and rolling.
    enum class Shape { Custom, Standing, Shrunk };
    struct Case {
        const char* name;
        bool crouch;
        bool roll;
        // hookKeeps is what the hook returns. hookAsked is whether the motor should call it at
        // all: crouching and rolling settle the shape before the hook gets a say.
        bool hookKeeps;
        bool hookAsked;
        Shape shape;
    };
    const Case cases[] = {
        {"hook keeps its shape", false, false, true, true, Shape::Custom},
        {"hook declines: standing shape", false, false, false, true, Shape::Standing},
        {"crouching wins", true, false, true, false, Shape::Shrunk},
        {"rolling wins", false, true, true, false, Shape::Shrunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero<RecordingController>({0.0f, 0.0f, 0.0f});
        cw.settle();
        hero.customShape = c.hookKeeps;
        if (c.crouch) hero.crouch();
        if (c.roll) hero.roll();
        // A refused crouch or roll would leave the hero standing and make the height checks below
        // meaningless, so the test stops here.
        ASSERT_EQ(hero.isCrouching || hero.isRolling, c.crouch || c.roll);
        // Settling has already filled the journal with hook calls, so it is emptied to count those
        // of the next frame alone.
        hero.journal.clear();
        cw.tw.frame();
        EXPECT_EQ(count(hero.journal, "customCapsuleShape") > 0, c.hookAsked);
        const float expected = c.shape == Shape::Custom     ? hero.customHeight
                               : c.shape == Shape::Standing ? 2.0f
                                                            : 2.0f * hero.crouchHeightFactor;
        EXPECT_FLOAT_EQ(hero.capsule()->height, expected);
        if (c.crouch || c.roll) {
            // Shortening a capsule about a fixed centre would raise its lower end, so this shows
            // that the shape is moved down as well.
            EXPECT_NEAR(hero.feetPosition().y, 0.0f, 0.05f) << "the feet stay on the ground";
        }
    }
}

TEST(Motor, DeathIsAnnouncedOnceAndLocksTheInput) {
    struct Case {
        const char* name;
        void (*kill)(ThirdPersonController&);
    };
    // The second way bypasses takeDamage, so the death has to be noticed by a motor step in the
    // next frame. In the first, 70 left minus 120 would be -50, yet health must stop at zero.
    const Case cases[] = {
        {"hits beyond the health", [](ThirdPersonController& h) { h.takeDamage(120.0f); }},
        {"health written to zero", [](ThirdPersonController& h) { h.currentHealth = 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero<ThirdPersonController, ThirdPersonInput>({0.0f, 0.0f, 0.0f});
        cw.settle();
        int deaths = 0;
        engine::GameObject* reported = nullptr;
        hero.onDead.add([&](engine::GameObject* who) {
            ++deaths;
            reported = who;
        });
        hero.takeDamage(30.0f);
        cw.tw.frame();
        EXPECT_EQ(deaths, 0);
        EXPECT_FLOAT_EQ(hero.currentHealth, 70.0f);

        c.kill(hero);
        cw.tw.frame();
        // Hitting a dead hero must not announce the death a second time.
        hero.takeDamage(10.0f);
        cw.tw.frames(3);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(reported, &hero.gameObject());
        EXPECT_TRUE(hero.isDead());
        EXPECT_TRUE(hero.lockInput);

        const glm::vec3 before = hero.transform().position();
        // Keys are held for half a second to show that locked input reaches neither the move
        // vector nor the jump.
        cw.hold("w", true);
        cw.hold("space", true);
        cw.tw.advance(0.5);
        EXPECT_EQ(hero.input, glm::vec2(0.0f));
        EXPECT_FALSE(hero.isJumping);
        EXPECT_NEAR(glm::length(hero.transform().position() - before), 0.0f, 0.02f);
        hero.heal(50.0f);
        EXPECT_FLOAT_EQ(hero.currentHealth, 0.0f) << "the dead are not healed";
    }
}

TEST(Motor, SprintingDrainsStaminaWhichRecoversOnlyAfterTheDelay) {
    CharacterWorld cw;
    cw.ground();
    auto& hero = cw.hero<ThirdPersonController, ThirdPersonInput>({0.0f, 0.0f, 0.0f});
    cw.settle();
    const float full = hero.currentStamina;
    ASSERT_FLOAT_EQ(full, hero.maxStamina);

    cw.hold("w", true);
    cw.hold("left shift", true);
    cw.tw.frame();
    cw.tw.advance(1.0);
    EXPECT_TRUE(hero.isSprinting);
    EXPECT_FLOAT_EQ(hero.inputMagnitude, 1.5f);
    EXPECT_NEAR(full - hero.currentStamina, hero.sprintStamina, 3 * CharacterWorld::kFrame * hero.sprintStamina);
    EXPECT_NEAR(glm::length(hero.rigidbody()->velocity()), hero.sprintSpeed, 0.02f * hero.sprintSpeed);

    cw.hold("w", false);
    cw.hold("left shift", false);
    // Gives the key release time to reach the motor before the spent amount is noted.
    cw.tw.frames(2);
    const float spent = hero.currentStamina;
    EXPECT_FALSE(hero.isSprinting);
    // Stops four frames short of the delay, because the delay already began during the two frames
    // above.
    cw.tw.advance(hero.staminaRecoveryDelay - 4 * CharacterWorld::kFrame);
    EXPECT_FLOAT_EQ(hero.currentStamina, spent) << "no recovery during the delay";
    // Both advances add up to the delay plus one second, so about one second of recovery has run,
    // with three frames of tolerance.
    cw.tw.advance(1.0 + 4 * CharacterWorld::kFrame);
    EXPECT_NEAR(hero.currentStamina - spent, hero.staminaRecoveryRate, 3 * CharacterWorld::kFrame * hero.staminaRecoveryRate);

    // Running dry ends the sprint.
    hero.currentStamina = 5.0f;
    cw.hold("w", true);
    cw.hold("left shift", true);
    // Draining 5 points in half a second takes 10 per second, so a much smaller sprintStamina
    // would leave the hero still sprinting here.
    cw.tw.advance(0.5);
    EXPECT_FALSE(hero.isSprinting);
    EXPECT_LT(hero.currentStamina, 1.0f);
    EXPECT_LE(hero.inputMagnitude, 1.0f);
}

}  // namespace
