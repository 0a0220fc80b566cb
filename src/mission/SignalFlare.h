#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace mission {

// A light that burns for a while after the mission starts.
class SignalFlare : public engine::Component {
public:
    static void bind(engine::Binder<SignalFlare>& binder);

    float burnSeconds = 5.0f;
    glm::vec4 color{1.0f, 0.3f, 0.1f, 1.0f};
};

}  // namespace mission
