#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class RenderTexture;
}

namespace fx {

// On a camera: passes each rendered picture to the output unchanged. Phones
// whose drivers distort a camera drawn straight to the screen get it drawn
// into a texture first this way.
class FixSlowDistortionOnMobile : public engine::Component {
public:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t hookId_ = 0;
};

}  // namespace fx
