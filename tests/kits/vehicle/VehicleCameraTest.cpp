/*
 * Tests the chase camera by moving a car object directly and measuring where the camera goes.
 * Chase loads a scene with a car and a camera, works out the ideal place behind the car on its
 * own, and gives the remaining distance as gap(). The tests expect a cut to that place at the
 * start and after switching on again, and easing towards it in between. Others put a wall behind
 * the car, remove the car, or swing the view with the mouse. The wall tests build their own
 * scenes, because they need physics bodies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleKitTypes.h"
#include "support/TestWorld.h"

using kits::VehicleCamera;
using test_support::TestWorld;

namespace {

// A bare car object (the camera needs no physics) and a chase camera on it.
class Chase {
public:
    // The rotation is pasted into the scene as JSON text. The camera starts far off at (50, 50,
    // 50), so a camera that has not moved cannot pass for one behind the car.
    explicit Chase(const std::string& carRotation)
        : tw_(engine::InlineScenes().scene("Main", R"({"objects": [
              {"name": "Car", "position": [3, 0.5, -2], "rotation": )" + carRotation + R"(},
              {"name": "Camera", "position": [50, 50, 50], "components": [
                  {"type": "VehicleCamera", "target": "Car", "distance": 6, "height": 2, "smooth": 4}]}]})")) {
        // Must come before the load, because the scene names the VehicleCamera type.
        kits::registerVehicleKitTypes(tw_->types());
        tw_.load("Main");
        // The world in tw_ owns both objects; these pointers are valid as long as the objects
        // live.
        car_ = tw_->find("Car");
        camera_ = tw_->find("Camera");
    }

    TestWorld& tw() { return tw_; }
    engine::Transform& car() { return car_->transform(); }
    engine::Transform& camera() { return camera_->transform(); }
    VehicleCamera& chase() { return *camera_->getComponent<VehicleCamera>(); }
    // Behind the car along its flat heading, `height` above it.
    glm::vec3 behind() {
        glm::vec3 flat = car().forward();
        // Without this a car pitched by 20 degrees would push the expected place up or down. The
        // flattened vector is shorter than 1 and is normalised again below. For a level, unturned
        // car at (3, 0.5, -2) the result is (3, 2.5, -8).
        flat.y = 0.0f;
        return car().position() - glm::normalize(flat) * chase().distance + glm::vec3(0, chase().height, 0);
    }
    float gap() { return glm::length(camera().position() - behind()); }
    // The cosine of the angle between the view and the direction to the car: 1 when the camera
    // looks straight at it.
    float lookAtCar() { return glm::dot(camera().forward(), glm::normalize(car().position() - camera().position())); }

private:
    TestWorld tw_;
    engine::GameObject* car_ = nullptr;
    engine::GameObject* camera_ = nullptr;
};

TEST(VehicleCamera, CutsBehindTheCarThenEasesAfterItLookingAtIt) {
    for (const char* rotation : {"[0, 0, 0]", "[0, 90, 0]", "[-20, -135, 0]"}) {
        SCOPED_TRACE(rotation);
        Chase c(rotation);
        // No frame is run here, so the cut must be done by the time load() returns.
        EXPECT_LT(c.gap(), 1e-3f) << "the first frame cuts straight behind";
        EXPECT_GT(c.lookAtCar(), 0.9999f);

        // Moving the car 10 m without turning it opens a gap of 10 m, so after one frame the gap
        // must lie between 5 and 10.
        c.car().setPosition(c.car().position() + c.car().forward() * 10.0f);
        const float start = c.gap();
        c.tw().frame();
        EXPECT_LT(c.gap(), start) << "closing in";
        EXPECT_GT(c.gap(), 0.5f * start) << "but easing, not jumping";
        EXPECT_GT(c.lookAtCar(), 0.9999f);
        c.tw().advance(3.0);
        EXPECT_LT(c.gap(), 0.01f);
    }
}

TEST(VehicleCamera, DisabledItLeavesTheCameraAloneAndOnAgainItCutsBehindTheCar) {
    Chase c("[0, 30, 0]");
    c.chase().setEnabled(false);
    const glm::vec3 parked = c.camera().position();
    const glm::quat facing = c.camera().rotation();
    // The car moves away while the camera is off, about 20.6 m, so that cutting and easing can be
    // told apart afterwards.
    c.car().setPosition(c.car().position() + glm::vec3(20, 0, 5));
    c.tw().frames(30);
    EXPECT_EQ(c.camera().position(), parked);
    EXPECT_EQ(c.camera().rotation(), facing);

    c.chase().setEnabled(true);
    c.tw().frame();
    // Easing would have left most of the gap after a single frame.
    EXPECT_LT(c.gap(), 1e-3f);
}

TEST(VehicleCamera, AWallBehindAReversingCarPullsItInNeverThrough) {
    TestWorld tw(engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "Car", "position": [0, 0.5, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 1, 4]}]},
        {"name": "Wall", "position": [0, 3, -9], "components": [{"type": "BoxCollider", "size": [20, 6, 0.4]}]},
        {"name": "Camera", "components": [
            {"type": "VehicleCamera", "target": "Car", "distance": 6, "height": 2, "smooth": 4}]}]})"));
    engine::registerPhysicsTypes(tw->types());
    kits::registerVehicleKitTypes(tw->types());
    tw.load("Main");
    engine::Transform& car = tw->find("Car")->transform();
    engine::Transform& camera = tw->find("Camera")->transform();
    // The wall's middle at -9 plus half its thickness of 0.4. The camera wants to be 6 m behind
    // the car, so the wall starts to matter once the car is past z = -2.8.
    const float wallFace = -8.8f;
    for (int i = 0; i < 120; ++i) {
        // Backing towards the wall at 3 m/s.
        car.setPosition(car.position() - glm::vec3(0.0f, 0.0f, 3.0f) * static_cast<float>(TestWorld::kFrame));
        tw.frame();
        // Checked on each frame, because a camera that slips through and comes back would look
        // right at the end.
        ASSERT_GT(camera.position().z, wallFace) << "inside the wall at frame " << i;
    }
    // Unhindered it would be sqrt(6 * 6 + 2 * 2), about 6.3 m away.
    EXPECT_LT(glm::distance(camera.position(), car.position()), 6.0f) << "pulled in";
}

TEST(VehicleCamera, BackedUpToAWallItRisesOverTheCarInsteadOfSittingInIt) {
    TestWorld tw(engine::InlineScenes().scene("Main", R"({"objects": [
        {"name": "Car", "position": [0, 0.5, -4.3], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 4, 8]}]},
        {"name": "Wall", "position": [0, 3, -9], "components": [{"type": "BoxCollider", "size": [20, 6, 0.4]}]},
        {"name": "Camera", "components": [
            {"type": "VehicleCamera", "target": "Car", "distance": 6, "height": 2, "smooth": 4}]}]})"));
    engine::registerPhysicsTypes(tw->types());
    kits::registerVehicleKitTypes(tw->types());
    tw.load("Main");
    tw.advance(1.0);
    const glm::vec3 at = tw->find("Camera")->transform().position();
    // The camera counts as a sphere of this radius, so the car's box is widened by it on the sides
    // checked. The box itself reaches from z = -8.3 to -0.3 and up to y = 2.5.
    const float clip = tw->find("Camera")->getComponent<VehicleCamera>()->clipRadius;
    EXPECT_GT(at.z, -8.8f) << "in front of the wall";
    // The car's box, its rear 0.3 m from the wall, grown by the camera's sphere.
    const bool inBox = std::abs(at.x) < 1.0f + clip && at.y < 2.5f + clip && at.z > -8.3f - clip && at.z < -0.3f + clip;
    EXPECT_FALSE(inBox) << "over the car, not in it: " << at.x << " " << at.y << " " << at.z;
}

TEST(VehicleCamera, AMissingTargetLeavesTheCameraWhereItIs) {
    Chase c("[0, 0, 0]");
    engine::GameObject& camera = *c.tw()->find("Camera");
    const glm::vec3 parked = camera.transform().position();
    // From here on car(), behind() and gap() must not be used, since they go through the pointer
    // to the destroyed object.
    c.tw()->destroy(*c.tw()->find("Car"));
    c.tw().frames(5);
    EXPECT_EQ(camera.transform().position(), parked);
}

TEST(VehicleCamera, TheMouseSwingsItRoundTheCarAndItSwingsBackBehindOnceLeftAlone) {
    Chase c("[0, 0, 0]");
    engine::InputSystem& input = engine::ensureInput(c.tw().world());
    for (int i = 0; i < 30; ++i) {
        input.addMouseDelta({10.0f, 0.0f});
        c.tw().frame();
    }
    // The yaw must add up exactly over the 30 frames, with no return towards the middle while the
    // mouse still moves.
    const float swung = 30 * 10.0f * VehicleCamera::kMouseDegrees * c.chase().lookSensitivity;
    EXPECT_NEAR(c.chase().lookYaw(), swung, 1e-3f);
    c.tw().advance(0.9);  // eased round to the new side, before it swings back
    const glm::vec3 side = c.camera().position() - c.car().position();
    // Unswung, the camera is on the car's -z side, which atan2 gives as 180 degrees. Taking off
    // 360 brings the sum back into atan2's range: a swing of 45 is expected at -135.
    EXPECT_NEAR(glm::degrees(std::atan2(side.x, side.z)), 180.0f + swung - 360.0f, 5.0f) << "round the car";
    EXPECT_GT(c.lookAtCar(), 0.999f);

    // The delay has to run out first; the 3 seconds after it are for the way back.
    c.tw().advance(c.chase().lookReturnDelay + 3.0);
    EXPECT_LT(std::abs(c.chase().lookYaw()), 1.0f) << "back behind";
    EXPECT_LT(c.gap(), 0.2f);
}

}  // namespace
