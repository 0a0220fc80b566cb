/*
 * Checks how transform_control swaps a walking hero for its car and back, using a scene built from
 * JSON and clicks on its buttons. Each test takes that scene, changes it where the case needs it,
 * calls load(), then steps time and compares what is shown, where things stand or how often the
 * sound played. On foot, changing and driving each have an expect helper that checks cameras,
 * controls, joysticks and buttons together. The way to the car takes one second, the way back is
 * immediate. Scene edits and saved preferences come before load(), because the hero and car pair
 * is already chosen when it returns.
 */
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "hero/transform_control.h"

using hero::transform_control;
using hero_test::expectNear;
using hero_test::expectSameRotation;
using hero_test::framesIn;
using hero_test::HeroScene;
using hero_test::Json;

namespace {

// Both heroes share one place and heading. The marker hangs off the hero at (0, 0.5, 3) with yaw
// 20, which adds to the hero's yaw 30 and faces 50 degrees in the world. The control finds it by
// tag, not by name.
Json heroObject(const char* name, bool active) {
    Json hero = Json::parse(R"({"tag": "Player", "position": [5, 0, 7], "rotation": [0, 30, 0],
        "children": [{"name": "CarSpot", "tag": "car_position", "position": [0, 0.5, 3], "rotation": [0, 20, 0]}]})");
    hero["name"] = name;
    hero["active"] = active;
    hero["components"] = Json::array({hero_test::animatorWith({"Idle", "Giant2HandSlamSwing", "Giant2HandGrab"})});
    return hero;
}

// Two heroes and two cars, the cameras, the controls and the two buttons,
// in the on-foot state.
Json transformScene() {
    // Tests edit this by index, so the order counts: objects[0] holds the heroes, objects[1] the
    // cars, and a hero's children[0] is its marker. Hero_List and car_List run in parallel, which
    // pairs Hero0 with Car0 and Hero1 with Car1.
    Json scene = Json::parse(R"({"objects": [
      {"name": "Heroes", "children": []},
      {"name": "Cars", "children": [{"name": "Car0", "active": false}, {"name": "Car1", "active": false}]},
      {"name": "HeroCam"}, {"name": "CarCam", "active": false},
      {"name": "HeroInput"}, {"name": "CarInput", "active": false},
      {"name": "Canvas", "children": [
        {"name": "CarButton", "components": [{"type": "Button", "onClick":
          [{"target": "Transformer", "component": "transform_control", "method": "transfor_car"}]}]},
        {"name": "HeroButton", "active": false, "components": [{"type": "Button", "onClick":
          [{"target": "Transformer", "component": "transform_control", "method": "transfor_Hero"}]}]},
        {"name": "Joy1", "tag": "joy1", "components": [{"type": "Image"}]},
        {"name": "Joy2", "tag": "joy2", "components": [{"type": "Image"}]}]},
      {"name": "Sound", "components": [{"type": "AudioSource", "clip": "transform"}]},
      {"name": "Transformer", "components": [{"type": "transform_control",
        "Hero_List": ["Heroes/Hero0", "Heroes/Hero1"], "car_List": ["Cars/Car0", "Cars/Car1"],
        "hero_camera": "HeroCam", "hero_input": "HeroInput", "hero_button": "Canvas/HeroButton",
        "car_camera": "CarCam", "car_input": "CarInput", "car_button": "Canvas/CarButton",
        "sound_of_transform": "Sound"}]}]})");
    // Heroes has no position of its own, so a hero's (5, 0, 7) is also its world position.
    scene["objects"][0]["children"].push_back(heroObject("Hero0", true));
    scene["objects"][0]["children"].push_back(heroObject("Hero1", false));
    return scene;
}

// The tests call load() themselves, which leaves room to write preferences first. Sharing a name
// with the suite does not clash: gtest joins suite and test name into one class name, such as
// Transformation_TheCarComesBackAtRest_Test.
struct Transformation : HeroScene {
    explicit Transformation(const Json& scene = transformScene()) : HeroScene(scene) {}
    transform_control& control() { return get<transform_control>("Transformer"); }
    int sounds() { return get<engine::AudioSource>("Sound").playCount(); }
    std::string_view state(const char* hero = "Heroes/Hero0") { return get<engine::Animator>(hero).currentStateName(); }
    bool joysticksOn() { return get<engine::Image>("Canvas/Joy1").enabled() && get<engine::Image>("Canvas/Joy2").enabled(); }
    // Not the negation of joysticksOn(): with one image on and the other off both return false, so
    // a half-switched pair fails in whichever state is expected.
    bool joysticksOff() {
        return !get<engine::Image>("Canvas/Joy1").enabled() && !get<engine::Image>("Canvas/Joy2").enabled();
    }

    void expectOnFoot(const char* hero = "Heroes/Hero0", const char* car = "Cars/Car0") {
        EXPECT_TRUE(shown(hero));
        EXPECT_FALSE(shown(car));
        EXPECT_TRUE(shown("HeroCam"));
        EXPECT_FALSE(shown("CarCam"));
        EXPECT_TRUE(shown("HeroInput"));
        EXPECT_FALSE(shown("CarInput"));
        EXPECT_TRUE(joysticksOn());
        EXPECT_TRUE(shown("Canvas/CarButton"));
        EXPECT_FALSE(shown("Canvas/HeroButton"));
    }
    // In between, the hero is still visible under its own camera while it plays the slam, but its
    // input, the joysticks and both buttons are already off.
    void expectTransforming() {
        EXPECT_TRUE(shown("Heroes/Hero0"));
        EXPECT_EQ(state(), "Giant2HandSlamSwing");
        EXPECT_FALSE(shown("Cars/Car0"));
        EXPECT_TRUE(shown("HeroCam"));
        EXPECT_FALSE(shown("CarCam"));
        EXPECT_FALSE(shown("HeroInput"));
        EXPECT_TRUE(joysticksOff());
        EXPECT_FALSE(shown("Canvas/CarButton"));
        EXPECT_FALSE(shown("Canvas/HeroButton"));
    }
    void expectDriving(const char* hero = "Heroes/Hero0", const char* car = "Cars/Car0") {
        EXPECT_FALSE(shown(hero));
        // The hidden hero is parked at the world origin. Its marker goes along as a child, so
        // marker positions must be read before the change ends.
        expectNear(at(hero).transform().position(), glm::vec3(0.0f));
        EXPECT_TRUE(shown(car));
        EXPECT_FALSE(shown("HeroCam"));
        EXPECT_TRUE(shown("CarCam"));
        EXPECT_TRUE(shown("CarInput"));
        EXPECT_FALSE(shown("HeroInput"));
        EXPECT_TRUE(joysticksOff());
        EXPECT_TRUE(shown("Canvas/HeroButton"));
        EXPECT_FALSE(shown("Canvas/CarButton"));
    }
};

TEST(Transformation, HeroToCarTakesOneSecondThenTheCarStandsAtTheMarker) {
    Transformation t;
    t.load();
    t.expectOnFoot();
    // Stopping one frame short and then taking that frame pins the search to an exact frame, not
    // just to about 0.1 s.
    t.tw.frames(framesIn(0.1) - 1);
    EXPECT_FALSE(t.control().hero_car_position) << "looked for after 0.1 s";
    t.tw.frame();
    engine::GameObject& marker = t.at("Heroes/Hero0/CarSpot");
    EXPECT_EQ(t.control().hero_car_position.get(), &marker);
    // Copied by value, since the marker itself has moved with the parked hero by the time the car
    // is compared.
    const glm::vec3 markerPosition = marker.transform().position();
    const glm::quat markerRotation = marker.transform().rotation();

    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    EXPECT_EQ(t.sounds(), 1);
    t.expectTransforming();
    // Up to the last frame of the second nothing may differ from the moment after the click; the
    // single frame() below has to finish the change.
    t.tw.frames(framesIn(1.0) - 1);
    t.expectTransforming();

    t.tw.frame();
    t.expectDriving();
    engine::GameObject& car = t.at("Cars/Car0");
    expectNear(car.transform().position(), markerPosition);
    expectSameRotation(car.transform().rotation(), markerRotation);
    // The marker's offset is about 3.04 long, the root of 0.25 + 9, whatever the heading. This
    // shows that the position check above can tell marker from hero.
    EXPECT_GT(glm::length(markerPosition - glm::vec3(5, 0, 7)), 1.0f) << "the marker, not the hero's origin";
    EXPECT_EQ(t.sounds(), 1);
    t.tw.frames(30);
    t.expectDriving();
}

TEST(Transformation, CarToHeroIsAtOnceAndTheHeroTakesTheCarsPlaceAndHeading) {
    Transformation t;
    t.load();
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    t.tw.advance(1.5);
    // Driven somewhere, tilted on a slope.
    engine::GameObject& car = t.at("Cars/Car0");
    // Heading 135 and the whole position, height 3 included, carry over to the hero; pitch 8 and
    // roll -5 must be dropped or it would stand tilted.
    car.transform().setPosition({-40, 3, 12});
    car.transform().setEulerAngles({8, 135, -5});

    ASSERT_TRUE(t.tw.click("Canvas/HeroButton"));
    t.expectOnFoot();
    engine::GameObject& hero = t.at("Heroes/Hero0");
    expectNear(hero.transform().position(), {-40, 3, 12});
    expectSameRotation(hero.transform().rotation(), engine::quatFromEuler({0, 135, 0}));
    expectNear(hero.transform().up(), {0, 1, 0});
    EXPECT_EQ(t.sounds(), 2) << "a sound both ways";
    EXPECT_EQ(t.state(), "Giant2HandGrab");

    // And round again.
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    t.tw.advance(1.0);
    t.expectDriving();
    EXPECT_EQ(t.sounds(), 3);
}

// After a pause both buttons show (the level controller's resume), so either
// may be pressed in either form.
TEST(Transformation, AskingForTheFormAlreadyTakenOrUnderWayDoesNothing) {
    Transformation t;
    t.load();
    t.tw.frames(10);
    engine::GameObject& hero = t.at("Heroes/Hero0");
    engine::GameObject& car = t.at("Cars/Car0");
    // An accepted press hides the buttons again, so this is repeated before presses the current
    // form would not offer.
    const auto showBoth = [&] {
        t.at("Canvas/CarButton").setActive(true);
        t.at("Canvas/HeroButton").setActive(true);
    };

    showBoth();
    ASSERT_TRUE(t.tw.click("Canvas/HeroButton"));
    EXPECT_TRUE(t.shown("Heroes/Hero0"));
    EXPECT_FALSE(t.shown("Cars/Car0"));
    expectNear(hero.transform().position(), {5, 0, 7});
    EXPECT_EQ(t.sounds(), 0);

    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    showBoth();
    // Both presses fall inside the one-second change. The sound count staying at 1 and the car
    // arriving on time show that neither cancelled nor restarted it.
    ASSERT_TRUE(t.tw.click("Canvas/HeroButton"));
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    EXPECT_EQ(t.sounds(), 1) << "nothing while the first one is under way";
    t.tw.advance(1.0);
    EXPECT_FALSE(t.shown("Heroes/Hero0"));
    EXPECT_TRUE(t.shown("Cars/Car0"));

    // Moved off the spot where it was put, so a repeated change would show as the car jumping back
    // to the marker.
    car.transform().setPosition({-40, 0, 12});
    showBoth();
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    t.tw.advance(1.5);
    EXPECT_EQ(t.control().form(), transform_control::Form::Driving);
    expectNear(car.transform().position(), {-40, 0, 12});  // where it was driven
    EXPECT_FALSE(t.shown("Heroes/Hero0"));
    EXPECT_EQ(t.sounds(), 1);
}

// A car left at speed comes back standing, not with the speed it was left at.
TEST(Transformation, TheCarComesBackAtRest) {
    Json scene = transformScene();
    // Gravity is off because the scene has no floor: a falling car would fail the last position
    // check for a reason other than leftover speed.
    scene["objects"][1]["children"][0]["components"] = Json::parse(R"([{"type": "Rigidbody", "useGravity": false}])");
    Transformation t(scene);
    t.load();
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    t.tw.advance(1.0);
    auto& body = t.get<engine::Rigidbody>("Cars/Car0");
    body.setVelocity({30, 0, 0});
    body.setAngularVelocity({0, 2, 0});
    t.tw.frames(3);
    // Proves the body was really moving; without this the checks for rest could pass on a car that
    // never had any speed.
    ASSERT_GT(glm::length(body.velocity()), 20.0f);
    ASSERT_TRUE(t.tw.click("Canvas/HeroButton"));
    t.at("Heroes/Hero0").transform().setPosition({20, 0, -10});
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    t.tw.advance(1.0);
    t.expectDriving();
    const glm::vec3 placed = t.at("Cars/Car0").transform().position();
    t.tw.frames(10);
    EXPECT_LT(glm::length(body.velocity()), 0.01f);
    EXPECT_LT(glm::length(body.angularVelocity()), 0.01f);
    expectNear(t.at("Cars/Car0").transform().position(), placed);
}

TEST(Transformation, TheCarMarkerIsLookedForFromATenthOfASecondOnUntilItIsFound) {
    // The hero comes on only later, as the level controller may do.
    Json scene = transformScene();
    scene["objects"][0]["children"][0]["active"] = false;
    Transformation t(scene);
    t.load();
    EXPECT_FALSE(t.control().hero_car_position);
    // The pair is known even while the hero is inactive; the marker alone has to wait.
    EXPECT_EQ(t.control().hero.get(), &t.at("Heroes/Hero0"));
    EXPECT_EQ(t.control().car.get(), &t.at("Cars/Car0"));
    // Well past the first 0.1 s, so the search must still be repeating for a single frame after
    // the hero appears to be enough.
    t.tw.advance(0.5);
    EXPECT_FALSE(t.control().hero_car_position);

    t.at("Heroes/Hero0").setActive(true);
    t.tw.frame();
    EXPECT_EQ(t.control().hero_car_position.get(), &t.at("Heroes/Hero0/CarSpot"));
}

TEST(Transformation, WithoutAMarkerTheCarTakesTheHerosPlace) {
    Json scene = transformScene();
    scene["objects"][0]["children"][0]["children"][0]["tag"] = "Untagged";
    Transformation t(scene);
    t.load();
    engine::GameObject& hero = t.at("Heroes/Hero0");
    // Moved after loading, so the car must use the hero's place at the swap. The expected spot has
    // none of the marker's 0.5 up and 3 ahead.
    hero.transform().setPosition({12, 1, -3});
    const glm::quat facing = hero.transform().rotation();
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    t.tw.advance(1.0);
    t.expectDriving();
    expectNear(t.at("Cars/Car0").transform().position(), {12, 1, -3});
    expectSameRotation(t.at("Cars/Car0").transform().rotation(), facing);
}

TEST(Transformation, TheSelectedCharacterSwapsWithItsOwnCar) {
    Json scene = transformScene();
    scene["objects"][0]["children"][0]["active"] = false;
    scene["objects"][0]["children"][1]["active"] = true;
    Transformation t(scene);
    // Index 1 picks Hero1 and Car1. The active flags above are set by hand to match it.
    t.tw.prefs().write("CurrentItemInPlay", 1);
    t.load();
    ASSERT_TRUE(t.tw.click("Canvas/CarButton"));
    EXPECT_EQ(t.state("Heroes/Hero1"), "Giant2HandSlamSwing");
    t.tw.advance(1.0);
    t.expectDriving("Heroes/Hero1", "Cars/Car1");
    EXPECT_FALSE(t.shown("Cars/Car0"));
    // Where Hero1's marker stood before the hero was parked.
    expectNear(t.at("Cars/Car1").transform().position(),
               glm::vec3(5, 0, 7) + engine::quatFromEuler({0, 30, 0}) * glm::vec3(0, 0.5f, 3));
    ASSERT_TRUE(t.tw.click("Canvas/HeroButton"));
    t.expectOnFoot("Heroes/Hero1", "Cars/Car1");
    EXPECT_EQ(t.state("Heroes/Hero1"), "Giant2HandGrab");
}

}  // namespace
