#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace engine {

void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void registerImage(TypeRegistry& types) {
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled);
}

}  // namespace engine
