#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class GameObject;
}

namespace kits {

// The car's chase camera: after every update it eases towards a point behind
// and above the target, looking at it. Disabling it leaves the camera where
// it is.
class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 6.0f;
    float height = 2.5f;
    // How fast it closes in, per second; 0 or less snaps every frame.
    float smooth = 5.0f;

protected:
    void onEnable() override { snapNext_ = true; }
    void lateUpdate() override;

private:
    glm::vec3 desiredPosition(const engine::GameObject& car);

    // Cut straight behind the car after being switched on, instead of
    // sweeping across the level from wherever the camera was left.
    bool snapNext_ = true;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

}  // namespace kits
