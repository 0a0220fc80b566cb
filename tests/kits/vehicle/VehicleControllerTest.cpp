/*
 * Drives a car in a simulated physics world and checks how it accelerates, steers, brakes, boosts,
 * rights itself and moves its wheel objects. A test writes a scene as JSON, loads it through
 * Drive, which lets the car settle, then holds buttons or axes on the input system, advances
 * simulated time and reads back speed, pose and wheel positions. Every Drive has a world of its
 * own, so two cars can be compared under equal conditions. Input stays held until a test lets it
 * go. The closing tests cover chassis and wheel settings that the controller refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleKitTypes.h"
#include "support/TestWorld.h"

using engine::InputDevice;
using kits::VehicleController;
using test_support::TestWorld;

namespace {

// A one-tonne car (2 m wide, 4 m long) above a wide flat ground plate, with
// a pickup trigger around it that the wheels must not ride on. `car` adds
// VehicleController fields, `children` its child objects.
std::string drivingScene(const std::string& rotation = "[0, 0, 0]", const std::string& car = "",
                         const std::string& children = "[]", const std::string& y = "1") {
    // The arguments are spliced into the JSON as raw text, so `car` must begin with a comma, as in
    // `, "maxSpeed": 6`, while `children` is a whole array and `y` a bare number. The ground's top
    // lies at y = 0 (centre -0.5, height 1), so a wheel standing on it has its centre one radius
    // up. The trigger fills y 0 to 0.6 around the car; wheels that rode on it would stand 0.6 too
    // high.
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [800, 1, 800]}]},
        {"name": "Pickup", "position": [0, 0.3, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [12, 0.6, 12]}]},
        {"name": "Car", "position": [0, )" +
           y + R"(, 0], "rotation": )" + rotation + R"(,
         "components": [{"type": "Rigidbody", "mass": 1000},
                        {"type": "BoxCollider", "size": [2, 0.8, 4]},
                        {"type": "VehicleController")" +
           car + R"(}],
         "children": )" +
           children + R"(}]})";
}

// A loaded driving scene whose car has settled on its wheels.
class Drive {
public:
    // Loads `scene` and runs it for `settle` seconds; 0 leaves the car where the scene put it. A
    // scene that fails to load leaves car_ null, which loaded() reports.
    explicit Drive(const std::string& scene, double settle = 0.5)
        : tw_(engine::InlineScenes().scene("Main", scene)) {
        engine::registerPhysicsTypes(tw_->types());
        kits::registerVehicleKitTypes(tw_->types());
        tw_.load("Main");
        input_ = &engine::ensureInput(tw_.world());
        engine::GameObject* object = tw_->find("Car");
        car_ = object ? object->getComponent<VehicleController>() : nullptr;
        tw_.advance(settle);
    }

    TestWorld& tw() { return tw_; }
    engine::InputSystem& input() { return *input_; }
    // car() and body() need a loaded car: they dereference car_, so a test whose scene may not
    // load asks loaded() first.
    VehicleController& car() { return *car_; }
    bool loaded() const { return car_ != nullptr; }
    engine::Transform& body() { return car_->transform(); }

private:
    TestWorld tw_;
    engine::InputSystem* input_ = nullptr;
    VehicleController* car_ = nullptr;
};

// A button held or a stick pushed, on any device.
struct Source {
    const char* label;
    InputDevice device;
    const char* name;
    float axis = 0.0f;  // set: `name` is a gamepad axis pushed this far
};

// An axis value of 0 marks a button, so a stick or trigger source needs a non-zero push. Letting
// go of an axis means setting it back to 0.
void apply(engine::InputSystem& input, const Source& s, bool on) {
    if (s.axis != 0.0f) input.setAxis(s.name, on ? s.axis : 0.0f);
    else input.setButton(s.device, s.name, on);
}

// Angle about the vertical, measured from +Z towards +X: facing +Z gives 0, +X gives 90 and -X
// gives -90. It jumps between 180 and -180 when facing -Z, so differences go through wrapDegrees.
float headingDegrees(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Brings a difference into -180 to 180. Going from 170 to -170 gives -340, which becomes the 20
// degrees actually turned.
float wrapDegrees(float d) { return std::remainder(d, 360.0f); }

TEST(Vehicle, ThrottleAcceleratesFromRestAlongTheCarsForward) {
    for (const char* rotation : {"[0, 0, 0]", "[0, 90, 0]", "[0, -150, 0]"}) {
        SCOPED_TRACE(rotation);
        // Long enough at rest for Bullet to put a body to sleep.
        Drive d(drivingScene(rotation), 3.0);
        ASSERT_TRUE(d.loaded());
        EXPECT_TRUE(d.car().inPhysicsWorld());
        EXPECT_NEAR(d.car().speed(), 0.0f, 0.1f);
        // Without wheel objects the wheels sit under the box corners, a
        // radius in from its ends, and stand on the ground.
        const glm::vec2 corners[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 wheel = d.car().wheelPosition(i);
            const glm::vec3 local = glm::vec3(d.body().worldToLocalMatrix() * glm::vec4(wheel, 1.0f));
            EXPECT_NEAR(local.x, corners[i].x * 1.0f, 0.02f) << "wheel " << i;
            EXPECT_NEAR(local.z, corners[i].y * (2.0f - d.car().wheelRadius), 0.02f) << "wheel " << i;
            EXPECT_NEAR(wheel.y, d.car().wheelRadius, 0.03f) << "wheel " << i << " on the ground";
        }

        const glm::vec3 start = d.body().position();
        const glm::vec3 forward = d.body().forward();
        const glm::vec3 right = d.body().right();

        d.input().setButton(InputDevice::Keyboard, "w", true);
        d.tw().advance(1.0);
        const float early = d.car().speed();
        d.tw().advance(1.0);
        const float later = d.car().speed();
        EXPECT_GT(early, 1.0f);
        EXPECT_GT(later, early + 1.0f) << "still gaining speed";

        const glm::vec3 moved = d.body().position() - start;
        EXPECT_GT(glm::dot(moved, forward), 4.0f);
        EXPECT_LT(std::abs(glm::dot(moved, right)), 0.05f * glm::dot(moved, forward)) << "straight ahead";
        EXPECT_GT(d.body().up().y, 0.99f) << "on its wheels";
    }
}

// Each source gets a fresh car. The sources left idle must not pull the throttle back to 0 while
// one is held.
TEST(Vehicle, EveryThrottleSourceDrivesTheCarWhileTheKeyboardIsIdle) {
    const Source sources[] = {
        {"screen Race", InputDevice::Screen, "Race"},
        {"key up", InputDevice::Keyboard, "up"},
        {"right trigger", InputDevice::Gamepad, "right trigger", 1.0f},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.label);
        Drive d(drivingScene());
        apply(d.input(), s, true);
        d.tw().advance(1.0);
        EXPECT_FLOAT_EQ(d.car().throttle, 1.0f);
        EXPECT_GT(d.car().speed(), 2.0f);
        apply(d.input(), s, false);
        d.tw().frame();
        EXPECT_FLOAT_EQ(d.car().throttle, 0.0f) << "let go";
    }
}

TEST(Vehicle, SteeringTurnsTheHeadingTowardsTheSteerSide) {
    // +X is right in our left-handed world: a right turn raises the heading.
    const struct {
        Source source;
        float side;
    } cases[] = {
        {{"key a", InputDevice::Keyboard, "a"}, -1.0f},
        {{"key right", InputDevice::Keyboard, "right"}, 1.0f},
        {{"screen Leftt", InputDevice::Screen, "Leftt"}, -1.0f},
        {{"screen Rightt", InputDevice::Screen, "Rightt"}, 1.0f},
        {{"left stick", InputDevice::Gamepad, "left x", -0.8f}, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.label);
        Drive d(drivingScene());
        d.input().setButton(InputDevice::Keyboard, "w", true);
        d.tw().advance(1.0);
        const float before = headingDegrees(d.body());
        const glm::vec3 start = d.body().position();
        const glm::vec3 right = d.body().right();

        apply(d.input(), c.source, true);
        d.tw().advance(1.0);
        EXPECT_EQ(d.car().steer > 0.0f ? 1.0f : -1.0f, c.side);
        const float turned = wrapDegrees(headingDegrees(d.body()) - before);
        // Multiplying by side lets one bound serve both directions: a left turn of -30 degrees
        // times -1 is 30.
        EXPECT_GT(turned * c.side, 10.0f) << "turned " << turned << " degrees";
        EXPECT_GT(glm::dot(d.body().position() - start, right) * c.side, 0.5f) << "drifted to that side";
        EXPECT_GT(d.body().up().y, 0.9f) << "still on its wheels";
    }
}

TEST(Vehicle, BrakingStopsTheCarSoonerThanCoastingThenBacksItUp) {
    const Source brakes[] = {
        {"key s", InputDevice::Keyboard, "s"},
        {"screen Brake", InputDevice::Screen, "Brake"},
        {"left trigger", InputDevice::Gamepad, "left trigger", 1.0f},
    };
    for (const Source& s : brakes) {
        SCOPED_TRACE(s.label);
        // Both cars get the same run-up in separate worlds, then step frame by frame together, so
        // the only difference is the brake.
        Drive braked(drivingScene());
        Drive coasting(drivingScene());
        for (Drive* d : {&braked, &coasting}) {
            d->input().setButton(InputDevice::Keyboard, "w", true);
            d->tw().advance(2.0);
            d->input().setButton(InputDevice::Keyboard, "w", false);
        }
        const float cruising = braked.car().speed();
        ASSERT_GT(cruising, 5.0f);
        apply(braked.input(), s, true);

        int frames = 0;
        // The speed bound ends the loop just short of a standstill, before the held brake can
        // reverse the car; the 600 frames end it if the car never stops.
        while (braked.car().speed() > 0.3f && frames < 600) {
            braked.tw().frame();
            coasting.tw().frame();
            ++frames;
        }
        EXPECT_LT(frames, 180) << "stopped within three seconds";
        EXPECT_GT(coasting.car().speed(), 0.5f * cruising) << "coasting keeps most of its speed as long";

        // The brake is still held. Reversing reads as a negative speed(), and the lower bound is
        // the reverse cap, a share of maxSpeed, with 0.5 to spare.
        braked.tw().advance(2.0);
        EXPECT_LT(braked.car().speed(), -0.5f) << "held at a standstill it reverses";
        EXPECT_GT(braked.car().speed(), -braked.car().maxSpeed * VehicleController::kReverseShare - 0.5f);
    }
}

TEST(Vehicle, MaxSpeedCapsTheMotorAndBoostingLiftsTheCap) {
    for (const bool boost : {false, true}) {
        SCOPED_TRACE(boost ? "boosting" : "throttle only");
        // A ten-second tank outlasts the five-second run, so the boosted car is still boosting
        // when it is measured.
        Drive d(drivingScene("[0, 0, 0]", R"(, "maxSpeed": 6, "boostTank": 10)"));
        d.input().setButton(InputDevice::Keyboard, "w", true);
        d.input().setButton(InputDevice::Keyboard, "left shift", boost);
        d.tw().advance(5.0);
        // Without boost the speed must land between 5.4 and 6.3. The lower bound shows that the
        // car reached its cap and did not merely stay slow.
        const float cap = 6.0f * (boost ? VehicleController::kBoostSpeedScale : 1.0f);
        EXPECT_LT(d.car().speed(), cap + 0.3f);
        EXPECT_GT(d.car().speed(), cap - 0.6f) << "reaches its cap";
    }
}

TEST(Vehicle, BoostOutrunsThrottleAloneDrainsTheTankAndRefillsItOnceLetGo) {
    // The tank holds 1 second of boost and refills at 0.5 per second, the figures behind the
    // numbers checked below.
    const std::string fields = R"(, "boostTank": 1, "boostRefillRate": 0.5, "maxSpeed": 40)";
    Drive plain(drivingScene("[0, 0, 0]", fields));
    Drive boosted(drivingScene("[0, 0, 0]", fields));
    plain.input().setButton(InputDevice::Keyboard, "w", true);
    boosted.input().setButton(InputDevice::Keyboard, "w", true);
    boosted.input().setButton(InputDevice::Screen, "NOS", true);
    plain.tw().advance(0.8);
    boosted.tw().advance(0.8);
    EXPECT_GT(boosted.car().speed(), plain.car().speed() + 2.0f);
    EXPECT_TRUE(boosted.car().boosting);
    EXPECT_NEAR(boosted.car().boostRemaining(), 1.0f - 0.8f, 0.05f);
    EXPECT_FLOAT_EQ(plain.car().boostRemaining(), 1.0f) << "an unused tank stays full";

    double lasted = 0.8;
    while (boosted.car().boosting && lasted < 2.0) {
        boosted.tw().frame();
        lasted += TestWorld::kFrame;
    }
    // Within a few frames: input is read after the steps of its frame.
    EXPECT_NEAR(lasted, 1.0, 0.08) << "a tank holds boostTank seconds";
    EXPECT_LT(boosted.car().boostRemaining(), 0.5f * 0.05f) << "dry, give or take a step of refill";
    // The button is still held here, yet the boost must stay off while 0.5 s at 0.5 per second
    // brings back 0.25.
    boosted.tw().advance(0.5);
    EXPECT_FALSE(boosted.car().boosting) << "a dry tank needs the button let go first";
    EXPECT_NEAR(boosted.car().boostRemaining(), 0.5f * 0.5f, 0.05f) << "refilling while not boosting";

    boosted.input().setButton(InputDevice::Screen, "NOS", false);
    boosted.tw().advance(0.5);
    EXPECT_NEAR(boosted.car().boostRemaining(), 0.5f * 1.0f, 0.05f);
    // Three seconds would add 1.5 and reach 2.0 without a limit, so exactly 1 shows the clamp at
    // boostTank.
    boosted.tw().advance(3.0);
    EXPECT_FLOAT_EQ(boosted.car().boostRemaining(), 1.0f) << "full, and no more";

    boosted.input().setButton(InputDevice::Keyboard, "left shift", true);
    // Two frames, because the first reads the button only after its physics steps have run.
    boosted.tw().frame();
    boosted.tw().frame();
    EXPECT_TRUE(boosted.car().boosting) << "a refilled tank boosts again";
}

TEST(Vehicle, TheBoostEffectShowsOnlyWhileBoosting) {
    // `boostEffect` is a path from the scene root. The flame starts inactive, so it can only be
    // lit by the controller switching it on.
    Drive d(drivingScene("[0, 0, 0]", R"(, "boostTank": 0.5, "boostEffect": "Car/Flame")",
                         R"([{"name": "Flame", "active": false}])"));
    engine::GameObject& flame = *d.tw()->find("Car")->findChild("Flame");
    d.input().setButton(InputDevice::Keyboard, "w", true);
    d.tw().advance(0.2);
    EXPECT_FALSE(flame.activeSelf()) << "throttle alone";
    d.input().setButton(InputDevice::Screen, "NOS", true);
    d.tw().advance(0.2);
    EXPECT_TRUE(flame.activeSelf());
    d.tw().advance(0.6);
    EXPECT_FALSE(d.car().boosting);
    EXPECT_FALSE(flame.activeSelf()) << "a dry tank puts it out though the button is held";
    d.input().setButton(InputDevice::Screen, "NOS", false);
    d.tw().advance(2.0);
    d.input().setButton(InputDevice::Screen, "NOS", true);
    d.tw().advance(0.1);
    ASSERT_TRUE(flame.activeSelf());
    // activeSelf() is the flame's own switch, which a parent switched off does not by itself
    // change: the controller has to put the flame out as the car goes inactive.
    d.tw()->find("Car")->setActive(false);
    EXPECT_FALSE(flame.activeSelf()) << "a car switched off mid-boost leaves no flame on";
}

TEST(Vehicle, AnInactiveCarIgnoresInputAndLeavesTheBulletWorldUntilSwitchedOnAgain) {
    Drive d(drivingScene());
    // Race stays held to the end, so a throttle of 0 while the car is off cannot come from a
    // release, and the same hold drives the car again afterwards.
    d.input().setButton(InputDevice::Screen, "Race", true);
    d.tw().advance(1.0);
    const float speedBefore = d.car().speed();
    ASSERT_GT(speedBefore, 2.0f);

    d.car().gameObject().setActive(false);
    EXPECT_FALSE(d.car().inPhysicsWorld());
    const glm::vec3 parked = d.body().position();
    d.input().setButton(InputDevice::Keyboard, "d", true);
    d.tw().advance(1.0);
    EXPECT_EQ(d.body().position(), parked);
    EXPECT_FLOAT_EQ(d.car().throttle, 0.0f) << "the held button is not read";
    EXPECT_FLOAT_EQ(d.car().steer, 0.0f);

    d.input().setButton(InputDevice::Keyboard, "d", false);
    d.car().gameObject().setActive(true);
    d.tw().advance(1.0);
    EXPECT_TRUE(d.car().inPhysicsWorld());
    // The first second from rest gave speedBefore, so passing it by 2 means the car went on from
    // its earlier speed and not from a standstill.
    EXPECT_GT(d.car().speed(), speedBefore + 2.0f) << "back in the world and driving";
    EXPECT_GT(d.body().up().y, 0.99f);
}

TEST(Vehicle, LyingOnItsRoofOrSideItRightsItselfAfterTheDelay) {
    for (const char* rotation : {"[0, 90, 180]", "[0, 90, 90]"}) {
        SCOPED_TRACE(rotation);
        const double delay = 1.5;
        // A roll of 180 puts the car on its roof and 90 on its side; isUpsideDown() counts both.
        // With no settling it starts in the air, so it has to fall and come to rest before the
        // delay can run out. The delay in the scene text must match `delay`.
        Drive d(drivingScene(rotation, R"(, "selfRightDelay": 1.5)", "[]", "1.6"), 0.0);
        ASSERT_TRUE(d.car().isUpsideDown());

        const engine::Rigidbody& body = *d.car().getComponent<engine::Rigidbody>();
        double elapsed = 0.0;
        // Moves up to the present each time the body is faster than kSelfRightMaxSpeed, so at the
        // end it marks when the last stillness began.
        double stillSince = 0.0;
        glm::vec3 before = d.body().position();
        while (d.car().isUpsideDown() && elapsed < 8.0) {
            // Taken ahead of each frame, so after the loop it holds the position just before the
            // car was righted.
            before = d.body().position();
            d.tw().frame();
            elapsed += TestWorld::kFrame;
            if (glm::length(body.velocity()) > VehicleController::kSelfRightMaxSpeed) stillSince = elapsed;
        }
        ASSERT_FALSE(d.car().isUpsideDown());
        EXPECT_NEAR(elapsed - stillSince, delay, 0.05) << "righted once it had lain still for the delay";
        const glm::vec3 after = d.body().position();
        EXPECT_GT(after.y, before.y + 0.5f) << "lifted off the ground";
        EXPECT_LT(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), 0.2f) << "where it lay";
        EXPECT_GT(glm::dot(d.body().forward(), glm::vec3(1, 0, 0)), 0.95f) << "facing the way it did";

        d.tw().advance(1.5);
        EXPECT_GT(d.body().up().y, 0.99f) << "landed on its wheels";
        EXPECT_NEAR(d.car().speed(), 0.0f, 0.2f);
    }
}

// Wheel objects inside the box's outline, so they cannot be mistaken for its
// corners, and with their mounts inside the chassis, which the wheels must not hit.
const char* const kWheelObjects = R"([
    {"name": "FL", "position": [-0.7, -0.5, 1.3]}, {"name": "FR", "position": [0.7, -0.5, 1.3]},
    {"name": "RL", "position": [-0.7, -0.5, -1.3]}, {"name": "RR", "position": [0.7, -0.5, -1.3]}])";
const char* const kWheelFields = R"(, "wheelFrontLeft": "Car/FL", "wheelFrontRight": "Car/FR",
    "wheelRearLeft": "Car/RL", "wheelRearRight": "Car/RR")";
const char* const kWheelNames[] = {"FL", "FR", "RL", "RR"};

TEST(Vehicle, WheelObjectsSetTheMountsAndFollowTheirWheels) {
    Drive d(drivingScene("[0, 0, 0]", kWheelFields, kWheelObjects));
    const auto& names = kWheelNames;
    const auto local = [&](const char* name) {
        return glm::vec3(d.body().worldToLocalMatrix() *
                         glm::vec4(d.car().gameObject().findChild(name)->transform().position(), 1.0f));
    };
    // The wheel's axle direction with the car's rotation taken out. Rolling turns a wheel about
    // this axis and leaves it unchanged, so what remains is the steering.
    const auto localRight = [&](const char* name) {
        return glm::inverse(d.body().rotation()) * d.car().gameObject().findChild(name)->transform().right();
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const glm::vec3 p = local(names[i]);
        EXPECT_NEAR(std::abs(p.x), 0.7f, 0.02f);
        EXPECT_NEAR(std::abs(p.z), 1.3f, 0.02f);
        // -0.5 is the height given in the scene, where the wheel hangs with its suspension fully
        // extended. Under load it sits higher, but stays below its mount, which is
        // suspensionRestLength above that.
        EXPECT_GT(p.y, -0.51f) << "the car's weight presses the wheel up";
        EXPECT_LT(p.y, -0.5f + d.car().suspensionRestLength);
        EXPECT_NEAR(d.car().wheelPosition(i).y, d.car().wheelRadius, 0.03f) << "on the ground";
    }

    d.input().setButton(InputDevice::Keyboard, "w", true);
    d.input().setButton(InputDevice::Keyboard, "d", true);
    d.tw().advance(0.5);
    // A rear wheel, since steering does not swing it. A dot product below 0.999 means its up moved
    // by more than about 2.6 degrees in three frames.
    const glm::vec3 upBefore = d.car().gameObject().findChild("RL")->transform().up();
    d.tw().frames(3);
    const glm::vec3 upAfter = d.car().gameObject().findChild("RL")->transform().up();
    EXPECT_LT(glm::dot(upBefore, upAfter), 0.999f) << "a rolling wheel spins";
    ASSERT_GT(d.car().speed(), 2.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const glm::vec3 p = local(names[i]);
        EXPECT_NEAR(std::abs(p.x), 0.7f, 0.03f) << "keeps up with the moving car";
        EXPECT_NEAR(std::abs(p.z), 1.3f, 0.03f);
        // An axle steered to the right by an angle a has z = -sin a, so -0.1 asks for more than
        // 5.7 degrees in front, while the rear axle must stay square to the car.
        const bool front = i < 2;
        // A wheel turned to the right has its axle swung back.
        if (front) EXPECT_LT(localRight(names[i]).z, -0.1f);
        else EXPECT_NEAR(localRight(names[i]).z, 0.0f, 0.02f);
    }

    // Falling, nothing under the wheels: they hang at the full rest length.
    Drive falling(drivingScene("[0, 0, 0]", kWheelFields, kWheelObjects, "6"), 0.2);
    for (const char* name : names) {
        const glm::vec3 hung = glm::vec3(falling.body().worldToLocalMatrix() *
                                         glm::vec4(falling.car().gameObject().findChild(name)->transform().position(), 1.0f));
        EXPECT_NEAR(hung.y, -0.5f, 0.01f) << name << " extended";
    }
}

// A wheel object's turn about its axle: its up as the car sees it.
float spinOf(Drive& d, const char* name) {
    // Taking out the body's rotation leaves the wheel's own turn: 0 with its up along the car's
    // up, growing as the top tips forward. The result lies in -pi to pi, so the caller adds up
    // small differences instead of comparing two distant readings. It fits a wheel that is not
    // steered.
    const glm::vec3 up =
        glm::inverse(d.body().rotation()) * d.car().gameObject().findChild(name)->transform().up();
    return std::atan2(up.z, up.y);
}

TEST(Vehicle, WheelObjectsRollWithTheGroundAndTheHandbrakeStopsTheRearOnes) {
    struct Case {
        const char* label;
        const char* drive;  // held to get going
        const char* then;   // held instead while the wheels are watched; null: keep driving
        bool rearTurns;
    };
    const Case cases[] = {
        {"forwards", "w", nullptr, true},
        {"reversing", "s", nullptr, true},
        {"skidding on the handbrake", "w", "space", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Drive d(drivingScene("[0, 0, 0]", kWheelFields, kWheelObjects));
        d.input().setButton(InputDevice::Keyboard, c.drive, true);
        d.tw().advance(1.5);
        if (c.then) {
            d.input().setButton(InputDevice::Keyboard, c.drive, false);
            d.input().setButton(InputDevice::Keyboard, c.then, true);
            d.tw().frames(2);
        }
        const glm::vec3 start = d.body().position();
        const glm::vec3 forward = d.body().forward();
        float last[4];
        float turned[4] = {};
        for (int i = 0; i < 4; ++i) last[i] = spinOf(d, kWheelNames[i]);
        for (int frame = 0; frame < 6; ++frame) {
            d.tw().frame();
            for (int i = 0; i < 4; ++i) {
                const float now = spinOf(d, kWheelNames[i]);
                // Adds the shortest way round from the last reading: 3.0 to -3.1 is -6.1, taken as
                // 0.18 forwards. This holds as long as a wheel makes less than half a turn per
                // frame.
                turned[i] += std::remainder(now - last[i], 2.0f * glm::pi<float>());
                last[i] = now;
            }
        }
        // Rolling without slip: the ground covered over the radius, the top
        // of the wheel turning the way the car goes.
        const float rolled = glm::dot(d.body().position() - start, forward) / d.car().wheelRadius;
        // rolled is in radians and negative when reversing; with a radius of 0.4, 1.2 m is 3. It
        // needs a minimum because the tolerance below is 10% of it, and near 0 a locked wheel
        // would look like a rolling one.
        ASSERT_GT(std::abs(rolled), 0.5f) << "the car is moving";
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kWheelNames[i]);
            if (i < 2 || c.rearTurns) EXPECT_NEAR(turned[i], rolled, 0.1f * std::abs(rolled));
            else EXPECT_NEAR(turned[i], 0.0f, 1e-4f) << "locked";
        }
    }
}

TEST(Vehicle, WheelsPassThroughGroundOnALayerTheCarDoesNotCollideWith) {
    Drive d(drivingScene(), 0.0);
    d.tw()->find("Ground")->setLayer(8);
    // Switches off collision between layers 0 and 8 before the first step. The suspension has to
    // respect this as the chassis does, or the wheels would hold the car up.
    engine::ensurePhysics(d.tw().world()).setLayerCollision(0, 8, false);
    d.tw().advance(1.0);
    // The ground plate reaches down to y = -1, so the body's centre is below all of it.
    EXPECT_LT(d.body().position().y, -1.0f) << "fell through, wheels and all";
}

TEST(Vehicle, AChassisItCannotDriveIsReportedOnceAndLeftAlone) {
    const struct {
        const char* components;
        const char* message;
    } cases[] = {
        {R"([{"type": "BoxCollider", "size": [2, 0.8, 4]}, {"type": "VehicleController"}])",
         "Vehicle: [Car] no Rigidbody"},
        {R"([{"type": "Rigidbody", "mass": 1000}, {"type": "SphereCollider"}, {"type": "VehicleController"}])",
         "Vehicle: [Car] no BoxCollider for the wheels"},
        {R"([{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}, {"type": "VehicleController"}])",
         "Vehicle: [Car] Rigidbody is kinematic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string scene = std::string(R"({"objects": [{"name": "Car", "components": )") + c.components + "}]}";
        Drive d(scene, 1.0);
        ASSERT_TRUE(d.loaded());
        EXPECT_TRUE(d.tw().log().contains(c.message));
        // Counts every error in the log, so a message repeated per step would fail. The later
        // count shows that held throttle brings on no further report.
        EXPECT_EQ(d.tw().log().count(engine::LogLevel::Error), 1) << "once, not every step";
        EXPECT_FALSE(d.car().inPhysicsWorld());
        d.input().setButton(InputDevice::Keyboard, "w", true);
        d.tw().advance(0.5);
        EXPECT_EQ(d.tw().log().count(engine::LogLevel::Error), 1);
    }
}

TEST(Vehicle, ASceneWithWheelsItCannotUseFailsToLoadNamingTheField) {
    const struct {
        const char* field;
        const char* message;
    } cases[] = {
        {R"(, "wheelRadius": 0)", "wheelRadius must be above 0"},
        {R"(, "suspensionRestLength": -0.1)", "suspensionRestLength must be above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Drive d(drivingScene("[0, 0, 0]", c.field), 0.0);
        EXPECT_FALSE(d.loaded());
        EXPECT_TRUE(d.tw().log().contains(c.message));
    }
}

}  // namespace
