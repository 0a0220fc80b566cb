/*
 * Loads a tiny car scene, moves the car by hand and checks how far its wheels have turned. The
 * turn follows from the car's change of position, so a test moves the transform first and then
 * runs a frame. The scene text names the component, so its types are registered before loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kits/vehicle/VehicleKitTypes.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// A car facing +X whose path moves it; two of its three wheels are listed.
const char* kCar = R"({"objects": [
    {"name": "Car", "position": [0, 0, 0], "rotation": [0, 90, 0],
     "components": [{"type": "RollingWheels", "wheels": ["Car/FL", "Car/RR"], "radius": 0.5}],
     "children": [{"name": "FL"}, {"name": "RR"}, {"name": "Spare"}]}
]})";

// A wheel's turn about its own x axis: where its up has gone.
float turnOf(engine::GameObject& wheel) {
    // Turning by an angle a about x takes up to (0, cos a, sin a), so atan2 gives a back, but only
    // between -pi and pi. The 2 radians expected below fit; a longer drive would wrap round.
    const glm::vec3 up = wheel.transform().localRotation() * glm::vec3(0, 1, 0);
    return std::atan2(up.z, up.y);
}

TEST(RollingWheels, TurnByTheGroundCoveredAlongTheForwardOverTheRadius) {
    struct Case {
        const char* label;
        std::function<void(engine::Transform&)> step;  // one of four frames' moves
        float turn;  // radians
    };
    // Four moves of 0.25 m make 1 m, and over a radius of 0.5 m that is 2 radians. The total
    // includes the move made right after loading, before the loop's first frame.
    const Case cases[] = {
        {"forwards a metre", [](engine::Transform& t) { t.setPosition(t.position() + glm::vec3(0.25f, 0, 0)); }, 2.0f},
        {"backwards a metre", [](engine::Transform& t) { t.setPosition(t.position() - glm::vec3(0.25f, 0, 0)); },
         -2.0f},
        {"sliding sideways", [](engine::Transform& t) { t.setPosition(t.position() + glm::vec3(0, 0, 0.25f)); }, 0.0f},
        {"turning on the spot",
         [](engine::Transform& t) { t.setRotation(t.rotation() * glm::angleAxis(0.4f, glm::vec3(0, 1, 0))); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestWorld tw{engine::InlineScenes().scene("Main", kCar)};
        kits::registerVehicleKitTypes(tw->types());
        tw.load("Main");
        engine::GameObject& car = *tw->find("Car");
        for (int i = 0; i < 4; ++i) {
            c.step(car.transform());
            tw.frames(1);
        }
        EXPECT_NEAR(turnOf(*tw->find("Car/FL")), c.turn, 1e-3f);
        EXPECT_NEAR(turnOf(*tw->find("Car/RR")), c.turn, 1e-3f);
        EXPECT_NEAR(turnOf(*tw->find("Car/Spare")), 0.0f, 1e-6f) << "not one of its wheels";
    }
}

TEST(RollingWheels, AMoveWhileSwitchedOffDoesNotTurnThemOnceBackOn) {
    TestWorld tw{engine::InlineScenes().scene("Main", kCar)};
    kits::registerVehicleKitTypes(tw->types());
    tw.load("Main");
    engine::GameObject& car = *tw->find("Car");
    car.setActive(false);
    // If counted, these 40 m would be 80 radians, which reads as about -1.7 once whole turns are
    // taken off, so the check for 0 would catch it.
    car.transform().setPosition({40, 0, 0});
    car.setActive(true);
    tw.frames(2);
    EXPECT_NEAR(turnOf(*tw->find("Car/FL")), 0.0f, 1e-6f);
}

TEST(RollingWheels, ASceneWithoutARadiusFailsToLoadNamingTheField) {
    TestWorld tw{engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "Car", "components": [{"type": "RollingWheels", "radius": 0}]}]})")};
    kits::registerVehicleKitTypes(tw->types());
    tw.load("Main");
    // Distance is divided by the radius, so 0 is refused at load and the car does not appear in
    // the world.
    EXPECT_EQ(tw->find("Car"), nullptr);
    EXPECT_TRUE(tw.log().contains("radius must be above 0"));
}

}  // namespace
