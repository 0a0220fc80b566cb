#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class GameObject;
}

namespace kits {

// Wheels of a vehicle that something other than its physics moves (a path
// follower, a script): each wheel object turns about its own x axis by the
// ground the vehicle covers along its forward, over `radius`, the top of the
// wheel going the way the vehicle goes. Sideways slides and turns on the
// spot leave them still.
class RollingWheels : public engine::Component {
public:
    static void bind(engine::Binder<RollingWheels>& binder);

    std::vector<engine::Ref<engine::GameObject>> wheels;
    float radius = 0.4f;  // m

protected:
    void start() override;
    void lateUpdate() override;
    void onEnable() override;

private:
    glm::vec3 last_{0.0f};
};

}  // namespace kits
