#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "GameTypes.h"
#include "app/BotGeometry.h"
#include "engine/core/Transform.h"
#include "kits/character/ThirdPersonController.h"
#include "support/TestWorld.h"

namespace {

// The stick the bot computes, fed to the kit's own camera-relative step,
// walks the hero where the bot wanted, whatever the camera's heading.
TEST(BotGeometry, TheStickWalksTheKitsMotorAlongTheWantedDirection) {
    test_support::TestWorld tw;
    game::registerGameTypes(tw->types());
    engine::GameObject& camera = tw->createObject("Camera");
    engine::GameObject& hero = tw->createObject("Hero");
    auto& motor = hero.addComponent<kits::ThirdPersonController>();
    const glm::vec3 wanted[] = {{1, 0, 0}, {0, 0, -1}, {-3, 0, 4}, {0.2f, 5, 1}};
    for (float yaw : {0.0f, 90.0f, -135.0f, 200.0f}) {
        for (float pitch : {0.0f, 35.0f}) {
            camera.transform().setEulerAngles({pitch, yaw, 0.0f});
            for (const glm::vec3& w : wanted) {
                SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitch << " toward " << w.x << ","
                                                << w.z);
                motor.input = game::stickToward(w, &camera.transform());
                motor.updateMoveDirection(&camera.transform());
                const glm::vec3 expected = glm::normalize(game::flat(w));
                EXPECT_NEAR(motor.moveDirection().x, expected.x, 1e-4f);
                EXPECT_NEAR(motor.moveDirection().z, expected.z, 1e-4f);
                EXPECT_NEAR(glm::length(motor.input), 1.0f, 1e-4f) << "full stick";
            }
        }
    }
}

// Positive steering is a right turn, as the car's right key gives; full lock
// from the given angle on, and a goal behind is full lock too.
TEST(BotGeometry, SteeringTurnsTowardTheGoalInProportionUpToFullLock) {
    struct Case {
        glm::vec3 forward;
        glm::vec3 toward;
        float steer;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 5}, 0.0f},       {{0, 0, 1}, {1, 0, 0}, 1.0f},
        {{0, 0, 1}, {-1, 0, 0}, -1.0f},     {{0, 0, 1}, {1, 0, 9.514364f}, 0.24f},
        {{0, 0, 1}, {-1, 0, 9.514364f}, -0.24f}, {{0, 0, 1}, {0.2f, 0, -5}, 1.0f},
        {{1, 0, 0}, {0, 0, -3}, 1.0f},      {{1, 0.3f, 0}, {4, 7, 0}, 0.0f},
        {{0, 0, 1}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.z << " toward " << c.toward.x
                                        << "," << c.toward.z);
        EXPECT_NEAR(game::steerToward(c.forward, c.toward, 25.0f), c.steer, 1e-3f);
    }
}

TEST(BotGeometry, NoDirectionIsNoStick) {
    EXPECT_EQ(game::stickToward({0, 3, 0}, nullptr), glm::vec2(0.0f));
}

}  // namespace
