#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"
#include "shared/CarDriver.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

namespace hero {

// Turns the hero into its car and back. A transformation asked for in the
// form already taken (or while one is under way) does nothing.
class transform_control : public engine::Component, public shared::CarDriver {
public:
    static void bind(engine::Binder<transform_control>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;
    enum class Form { OnFoot, Transforming, Driving };

    std::vector<ObjectRef> Hero_List;
    ObjectRef hero;
    ObjectRef hero_camera;
    ObjectRef hero_input;
    ObjectRef hero_button;
    ObjectRef hero_car_position;
    std::vector<ObjectRef> car_List;
    ObjectRef car;
    ObjectRef car_camera;
    ObjectRef car_input;
    ObjectRef car_button;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> sound_of_transform;

    static constexpr double kMarkerLookupDelay = 0.1;
    static constexpr double kTransformTime = 1.0;

    engine::GameObject* driverOf(const engine::GameObject& vehicle) const override;

    void transfor_car();
    void transfor_Hero();
    engine::Routine transfor_car_set();
    Form form() const { return form_; }

protected:
    void start() override;

private:
    engine::Routine findCarMarker();
    void placeCar();
    void placeHeroAtCar();

    Form form_ = Form::OnFoot;
};

}  // namespace hero
