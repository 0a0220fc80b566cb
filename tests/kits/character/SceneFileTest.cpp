/*
 * Checks how character components come out of scene data, and how they behave when the components
 * they depend on are absent. The first test builds a scene as JSON, loads it through
 * CharacterWorld and compares the live components with the same JSON values. The second puts
 * incomplete objects together in code, runs frames and calls on them, and counts the errors in the
 * captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kits/character/CharacterFixtures.h"
#include "kits/character/ThirdPersonCamera.h"

using character_test::CharacterWorld;
using kits::ThirdPersonController;
using kits::ThirdPersonInput;
using kits::ThirdPersonMotor;

namespace {

TEST(CharacterScene, SceneFilesSetEveryTuningFieldByItsName) {
    // Pairs each JSON key with a pointer to the member it should fill, so one loop can write the
    // values and another can check them. Keys mostly equal the member name, but healthRecovery and
    // staminaRecovery fill members ending in Rate. A new tuning field is covered only once it is
    // added here.
    const std::vector<std::pair<const char*, float ThirdPersonMotor::*>> fields = {
        {"maxHealth", &ThirdPersonMotor::maxHealth},
        {"currentHealth", &ThirdPersonMotor::currentHealth},
        {"healthRecovery", &ThirdPersonMotor::healthRecoveryRate},
        {"healthRecoveryDelay", &ThirdPersonMotor::healthRecoveryDelay},
        {"maxStamina", &ThirdPersonMotor::maxStamina},
        {"currentStamina", &ThirdPersonMotor::currentStamina},
        {"staminaRecovery", &ThirdPersonMotor::staminaRecoveryRate},
        {"sprintStamina", &ThirdPersonMotor::sprintStamina},
        {"jumpStamina", &ThirdPersonMotor::jumpStamina},
        {"rollStamina", &ThirdPersonMotor::rollStamina},
        {"attackStamina", &ThirdPersonMotor::attackStamina},
        {"walkSpeed", &ThirdPersonMotor::walkSpeed},
        {"runningSpeed", &ThirdPersonMotor::runningSpeed},
        {"sprintSpeed", &ThirdPersonMotor::sprintSpeed},
        {"strafeSpeed", &ThirdPersonMotor::strafeSpeed},
        {"rotationSpeed", &ThirdPersonMotor::rotationSpeed},
        {"jumpHeight", &ThirdPersonMotor::jumpHeight},
        {"jumpTimer", &ThirdPersonMotor::jumpTimer},
        {"airSpeed", &ThirdPersonMotor::airSpeed},
        {"airSmooth", &ThirdPersonMotor::airSmooth},
        {"extraGravity", &ThirdPersonMotor::extraGravity},
        {"groundMinDistance", &ThirdPersonMotor::groundMinDistance},
        {"groundMaxDistance", &ThirdPersonMotor::groundMaxDistance},
        {"slopeLimit", &ThirdPersonMotor::slopeLimit},
        {"hardLandingHeight", &ThirdPersonMotor::hardLandingHeight},
        {"rollSpeed", &ThirdPersonMotor::rollSpeed},
        {"rollDuration", &ThirdPersonMotor::rollDuration},
        {"crouchHeightFactor", &ThirdPersonMotor::crouchHeightFactor},
    };
    engine::Json motor = {{"type", "ThirdPersonController"}};
    // Distinct values; the pools full so that no step changes them.
    for (std::size_t i = 0; i < fields.size(); ++i) motor[fields[i].first] = 1000.0f + static_cast<float>(i);
    // By index, currentHealth would get 1001 against a maximum of 1000, and currentStamina 1005
    // against 1004. Both are brought down to their maximum before loading.
    motor["currentHealth"] = motor["maxHealth"];
    motor["currentStamina"] = motor["maxStamina"];
    // Each entry gives just some of its keys, so the checks below can tell a value that was read
    // from a default that was kept.
    const engine::Json input = {{"type", "ThirdPersonInput"},
                                {"jumpInput", {{"key", "j"}}},
                                {"rollInput", {{"joystick", "y"}}},
                                {"horizontalInput", {{"negative", "j"}, {"positive", "l"}, {"axis", "left x"}}}};
    const engine::Json scene = {
        {"objects",
         {{{"name", "Hero"},
           {"components", {{{"type", "Rigidbody"}}, {{"type", "CapsuleCollider"}}, motor, input}}},
          {{"name", "Camera"},
           {"components",
            {{{"type", "ThirdPersonCamera"}, {"target", "Hero"}, {"distance", 30.0f}, {"cullingLayers", 5}}}}}}}};
    CharacterWorld cw(engine::InlineScenes().scene("Main", scene.dump()));
    cw.tw.load("Main");
    // The streamed text is evaluated only if the assertion fails, so front() isn't called on an
    // empty log after a clean load.
    ASSERT_EQ(cw.tw.log().count(engine::LogLevel::Error), 0) << cw.tw.log().captured().front().text;

    auto* hero = cw.world().findObjectOfType<ThirdPersonController>();
    ASSERT_NE(hero, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The expected number is read back from the JSON, not recomputed from the index, so the
        // two adjusted pool values are compared correctly too.
        EXPECT_FLOAT_EQ(hero->*fields[i].second, motor[fields[i].first].get<float>()) << fields[i].first;
    }
    auto* reader = cw.world().findObjectOfType<ThirdPersonInput>();
    EXPECT_EQ(reader->jumpButton.key, "j");
    EXPECT_EQ(reader->jumpButton.joystickButton, "a") << "absent keys keep their default";
    EXPECT_EQ(reader->rollButton.joystickButton, "y");
    EXPECT_EQ(reader->horizontalInput.negativeKey, "j");
    EXPECT_EQ(reader->horizontalInput.negativeAltKey, "left");
    auto* cam = cw.world().findObjectOfType<kits::ThirdPersonCamera>();
    // The scene gives the target as an object name, and the loaded camera must point at that very
    // object.
    EXPECT_EQ(cam->target.get(), &hero->gameObject());
    EXPECT_FLOAT_EQ(cam->distance, 30.0f);
    EXPECT_EQ(cam->cullingLayers, 5u);
}

TEST(CharacterScene, MissingPartsAreReportedOnceByObjectAndNothingBreaks) {
    CharacterWorld cw;
    auto& bare = cw.tw->createObject("Bare").addComponent<ThirdPersonController>();
    cw.tw->createObject("Stray").addComponent<ThirdPersonInput>();
    // Frames run both before and after the calls, so a message repeated per frame or per call
    // would push the error count above three.
    cw.tw.frames(3);
    bare.jump();
    bare.roll();
    bare.lightAttack();
    bare.takeDamage(10.0f);
    cw.tw.frames(3);
    EXPECT_TRUE(cw.tw.log().contains("Character: [Bare] no Rigidbody"));
    EXPECT_TRUE(cw.tw.log().contains("Character: [Bare] no CapsuleCollider"));
    EXPECT_TRUE(cw.tw.log().contains("Character: [Stray] no ThirdPersonController"));
    // Two errors belong to Bare, one for each absent component, and one belongs to Stray.
    EXPECT_EQ(cw.tw.log().count(engine::LogLevel::Error), 3);
    EXPECT_FALSE(bare.isJumping || bare.isRolling);
    // Damage needs neither body nor capsule, so it still counts, while the jump and the roll leave
    // no state behind.
    EXPECT_FLOAT_EQ(bare.currentHealth, bare.maxHealth - 10.0f);
}

}  // namespace
