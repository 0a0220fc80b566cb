#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trackable.h"

namespace kits {

// Puts an icon for `target` on the minimap while this component is active
// and enabled.
class MinimapMarker : public engine::Component {
public:
    static void bind(engine::Binder<MinimapMarker>& binder);

    // Reads missing once the target is destroyed, or when never set.
    engine::Ref<engine::GameObject> target;
    std::string icon;  // sprite name
    glm::vec4 color{1.0f};
    // The icon turns with the target's heading instead of staying upright.
    bool rotateWithTarget = false;

    bool hasTarget() const { return !target.missing(); }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace kits
