#include "hero/transform_control.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "hero/CharacterChoice.h"

namespace hero {

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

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

void transform_control::setJoystickImages(bool on) {
    for (const char* tag : {"joy1", "joy2"}) {
        engine::GameObject* joystick = world().findWithTag(tag);
        if (auto* image = joystick ? joystick->getComponent<engine::Image>() : nullptr) image->setEnabled(on);
    }
}

void transform_control::transfor_car() {
    show(car_button, false);
    if (sound_of_transform) sound_of_transform->play();
    if (anim) anim->play("Giant2HandSlamSwing");
    show(hero_input, false);
    setJoystickImages(false);
    startRoutine(transfor_car_set());
}

engine::Routine transform_control::transfor_car_set() {
    co_await engine::WaitSeconds{kTransformTime};
    show(hero_button, true);
    show(hero_camera, false);
    show(car_camera, true);
    show(car, true);
    placeCar();
    if (hero) {
        hero->transform().setPosition(glm::vec3(0.0f));
        hero->setActive(false);
    }
    show(car_input, true);
}

void transform_control::placeCar() {
    if (!car) return;
    // Without the marker (not found yet) the car takes the hero's place.
    const engine::GameObject* at = hero_car_position ? hero_car_position.get() : hero.get();
    if (!at) return;
    car->transform().setPosition(at->transform().position());
    car->transform().setRotation(at->transform().rotation());
}

void transform_control::transfor_Hero() {
    show(hero_button, false);
    show(hero, true);
    if (hero && car) {
        hero->transform().setPosition(car->transform().position());
        hero->transform().setRotation(car->transform().rotation());
    }
    show(car, false);
    if (sound_of_transform) sound_of_transform->play();
    if (anim) anim->play("Giant2HandGrab");
    setJoystickImages(true);
    show(hero_input, true);
    show(hero_camera, true);
    show(car_input, false);
    show(car_camera, false);
    show(car_button, true);
}

}  // namespace hero
