#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ads {

// The way into the ad test screen and back out: a button loads SceneName.
class AdTestLink : public engine::Component {
public:
    std::string SceneName;

    void Open();
};

}  // namespace ads
