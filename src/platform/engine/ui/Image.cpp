#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

bool fillStartsAt(FillMethod method, FillOrigin origin) {
    using O = FillOrigin;
    if (origin == O::Start) return true;
    const bool corner = origin == O::BottomLeft || origin == O::TopLeft || origin == O::TopRight ||
                        origin == O::BottomRight;
    switch (method) {
    case FillMethod::Horizontal: return origin == O::Left || origin == O::Right;
    case FillMethod::Vertical: return origin == O::Bottom || origin == O::Top;
    case FillMethod::Radial90: return corner;
    case FillMethod::Radial180:
    case FillMethod::Radial360: return !corner;
    }
    return false;
}

void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
