#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ads {

// The way into the ad test screen and back out: a button loads SceneName.
class AdTestLink : public engine::Component {
public:
    static void bind(engine::Binder<AdTestLink>& binder);

    std::string SceneName;

    void Open();
};

}  // namespace ads
