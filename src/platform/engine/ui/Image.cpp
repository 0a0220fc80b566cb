/*
 * Decides which fill origins suit which fill method, clamps fill amounts, and makes the same
 * origin check part of the scene fields' validation.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Binder.h"

namespace engine {

bool fillStartsAt(FillMethod method, FillOrigin origin) {
    using O = FillOrigin;
    // Start suits each method, so it is answered first: further down it would match neither side
    // of a horizontal or vertical fill, nor a corner.
    if (origin == O::Start) return true;
    const bool corner = origin == O::BottomLeft || origin == O::TopLeft || origin == O::TopRight ||
                        origin == O::BottomRight;
    switch (method) {
    case FillMethod::Horizontal: return origin == O::Left || origin == O::Right;
    case FillMethod::Vertical: return origin == O::Bottom || origin == O::Top;
    case FillMethod::Radial90: return corner;
    case FillMethod::Radial180:
    // Start has already returned, so what is not a corner here is one of the four sides.
    case FillMethod::Radial360: return !corner;
    }
    // Reached only with a value outside the enum, as each named method returns above.
    return false;
}

void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::bind(engine::Binder<Image>& binder) {
    binder.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget)
        .field("border", &Image::border)
        .validate([](const Image& image) {
            // An empty string means the pair fits.
            if (fillStartsAt(image.fillMethod, image.fillOrigin)) return std::string();
            return "fillOrigin " + FieldTraits<FillOrigin>::name(image.fillOrigin) + " does not go with fillMethod " +
                   FieldTraits<FillMethod>::name(image.fillMethod);
        });
}

}  // namespace engine
