#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// How the renderer reads the UI widgets. The widgets have no fill method
// or text alignment yet; once they do, only these functions change.
enum class ImageFill { None, Horizontal, Vertical, Radial };

struct ImageLook {
    ImageFill fill;
    float amount;
};

inline ImageLook lookOf(const Image& image) {
    return {image.filled ? ImageFill::Horizontal : ImageFill::None, image.fillAmount};
}

struct TextLook {
    // Centred both ways, wrapped at the rectangle's width, clipped to it.
    bool wrap;
};

inline TextLook lookOf(const Text& /*text*/) { return {true}; }

}  // namespace engine
