#pragma once

namespace engine {
class GameObject;
}

namespace shared {

// Who drives a car, as the subsystems below the hero see it: a hit on the
// hero's car is a hit on the hero. The hero's transformation answers it.
class CarDriver {
public:
    virtual ~CarDriver() = default;
    // The hero driving `car`, or nullptr when it is none of this one's cars.
    virtual engine::GameObject* driverOf(const engine::GameObject& car) const = 0;
};

}  // namespace shared
