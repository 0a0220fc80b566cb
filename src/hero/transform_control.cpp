/*
 * Swaps the hero and its car in place. form_ guards the cycle: transfor_car() moves it from OnFoot
 * to Transforming and starts a routine that one second later sets Driving, places the car and
 * switches the hero off, while transfor_Hero() goes straight from Driving to OnFoot. Each
 * direction also switches the controls, cameras and buttons. The marker for placing the car is
 * found by a separate routine begun in start().
 */
#include "hero/transform_control.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "hero/CharacterChoice.h"
#include "shared/SceneSwitches.h"

namespace hero {

using shared::setActive;

void transform_control::start() {
    if (const ObjectRef* h = chosenEntry(*this, Hero_List, "Hero_List")) hero = *h;
    if (const ObjectRef* c = chosenEntry(*this, car_List, "car_List")) car = *c;
    anim = hero ? hero->getComponentInChildren<engine::Animator>(true) : nullptr;
    startRoutine(findCarMarker());
}

engine::Routine transform_control::findCarMarker() {
    co_await engine::WaitSeconds{kMarkerLookupDelay};
    // The hero may come on later than this; keep looking until it has.
    while (!(hero_car_position = world().findWithTag("car_position"))) co_await engine::NextFrame{};
}

void transform_control::transfor_car() {
    if (form_ != Form::OnFoot) return;
    // Set before the wait begins: during that second a repeated press fails the OnFoot test above,
    // and transfor_Hero() fails its Driving test.
    form_ = Form::Transforming;
    setActive(car_button, false);
    if (sound_of_transform) sound_of_transform->play();
    if (anim) anim->play("Giant2HandSlamSwing");
    // Only the controls go now. The hero and its camera stay on until the routine's wait is over,
    // so the animation can be seen.
    setActive(hero_input, false);
    shared::setJoystickImages(world(), false);
    startRoutine(transfor_car_set());
}

engine::Routine transform_control::transfor_car_set() {
    co_await engine::WaitSeconds{kTransformTime};
    form_ = Form::Driving;
    setActive(hero_button, true);
    setActive(hero_camera, false);
    setActive(car_camera, true);
    setActive(car, true);
    // Must come before the hero is moved to the origin: without a marker the car copies the hero's
    // position and would land there.
    placeCar();
    if (hero) {
        hero->transform().setPosition(glm::vec3(0.0f));
        hero->setActive(false);
    }
    setActive(car_input, true);
}

void transform_control::placeCar() {
    if (!car) return;
    // Without the marker (not found yet) the car takes the hero's place.
    const engine::GameObject* at = hero_car_position ? hero_car_position.get() : hero.get();
    if (!at) return;
    car->transform().setPosition(at->transform().position());
    car->transform().setRotation(at->transform().rotation());
    // A body keeps its speed while switched off: left at speed, the car
    // would shoot off from wherever it comes back.
    if (auto* body = car->getComponent<engine::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

// The car's heading only: a tilt from a slope would leave the hero leaning,
// its ground probe clipping its own capsule.
void transform_control::placeHeroAtCar() {
    if (!hero || !car) return;
    hero->transform().setPosition(car->transform().position());
    glm::vec3 facing = car->transform().forward();
    facing.y = 0.0f;
    // atan2(x, z) measures the heading from +z: a forward of (0.8, 0.6, 0) flattens to (0.8, 0, 0)
    // and gives a quarter turn about y. A car pointing straight up or down has no heading left, so
    // it gets yaw 0.
    const float yaw = glm::length(facing) > 1e-4f ? std::atan2(facing.x, facing.z) : 0.0f;
    hero->transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void transform_control::transfor_Hero() {
    if (form_ != Form::Driving) return;
    form_ = Form::OnFoot;
    setActive(hero_button, false);
    // The change back happens within this call, with no Transforming stage. The hero comes on
    // before its animation is played.
    setActive(hero, true);
    placeHeroAtCar();
    setActive(car, false);
    if (sound_of_transform) sound_of_transform->play();
    if (anim) anim->play("Giant2HandGrab");
    shared::setJoystickImages(world(), true);
    setActive(hero_input, true);
    setActive(hero_camera, true);
    setActive(car_input, false);
    setActive(car_camera, false);
    setActive(car_button, true);
}

// Compares by identity, so another vehicle gets null. The form is not checked: the car names its
// hero even while the hero is on foot.
engine::GameObject* transform_control::driverOf(const engine::GameObject& vehicle) const {
    return car.get() == &vehicle ? hero.get() : nullptr;
}

void transform_control::bind(engine::Binder<transform_control>& binder) {
    binder.field("Hero_List", &transform_control::Hero_List)
        .field("hero", &transform_control::hero)
        .field("hero_camera", &transform_control::hero_camera)
        .field("hero_input", &transform_control::hero_input)
        .field("hero_button", &transform_control::hero_button)
        .field("hero_car_position", &transform_control::hero_car_position)
        .field("car_List", &transform_control::car_List)
        .field("car", &transform_control::car)
        .field("car_camera", &transform_control::car_camera)
        .field("car_input", &transform_control::car_input)
        .field("car_button", &transform_control::car_button)
        .field("anim", &transform_control::anim)
        .field("sound_of_transform", &transform_control::sound_of_transform)
        .method("transfor_car", &transform_control::transfor_car)
        .method("transfor_Hero", &transform_control::transfor_Hero);
}

}  // namespace hero
