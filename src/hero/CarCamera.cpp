#include "hero/CarCamera.h"

#include "engine/core/Binder.h"
#include "hero/CharacterChoice.h"

namespace hero {

// In awake: the camera object starts switched off and is first woken when
// the hero turns into the car, before the camera's first follow.
void CarCamera::awake() {
    if (const auto* chosen = chosenEntry(*this, car_List, "car_List")) target = *chosen;
}

void CarCamera::bind(engine::Binder<CarCamera>& binder) {
    binder.base<VehicleCamera>().field("car_List", &CarCamera::car_List);
}

}  // namespace hero
