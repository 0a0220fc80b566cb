#pragma once

#include <vector>

#include "engine/core/Trackable.h"
#include "kits/vehicle/VehicleCamera.h"

namespace hero {

// The vehicle kit's chase camera, following the car of the character in play.
class CarCamera : public kits::VehicleCamera {
public:
    static void bind(engine::Binder<CarCamera>& binder);

    std::vector<engine::Ref<engine::GameObject>> car_List;

protected:
    void awake() override;
};

}  // namespace hero
