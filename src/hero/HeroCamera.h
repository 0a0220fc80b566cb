#pragma once

#include <vector>

#include "engine/core/Trackable.h"
#include "kits/character/ThirdPersonCamera.h"

namespace hero {

// The kit's third-person camera, following the hero of the character in play.
class HeroCamera : public kits::ThirdPersonCamera {
public:
    static void bind(engine::Binder<HeroCamera>& binder);

    std::vector<engine::Ref<engine::GameObject>> transformer;

protected:
    void chooseTarget() override;
};

}  // namespace hero
