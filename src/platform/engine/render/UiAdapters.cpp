#include "engine/render/UiAdapters.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Unit steps from the rectangle's centre towards a side or corner.
glm::vec2 towards(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Left: return {-1, 0};
    case FillOrigin::Right: return {1, 0};
    case FillOrigin::Bottom: return {0, -1};
    case FillOrigin::Top: return {0, 1};
    case FillOrigin::BottomLeft: return {-1, -1};
    case FillOrigin::TopLeft: return {-1, 1};
    case FillOrigin::TopRight: return {1, 1};
    case FillOrigin::BottomRight: return {1, -1};
    case FillOrigin::Start: break;
    }
    return {0, 0};
}

FillOrigin startOf(FillMethod method) {
    switch (method) {
    case FillMethod::Horizontal: return FillOrigin::Left;
    case FillMethod::Vertical:
    case FillMethod::Radial180: return FillOrigin::Bottom;
    case FillMethod::Radial90: return FillOrigin::BottomLeft;
    case FillMethod::Radial360: return FillOrigin::Top;
    }
    return FillOrigin::Left;
}

float angleOf(glm::vec2 v) { return std::atan2(v.y, v.x); }

FillShape strip(glm::vec2 side, float amount) {
    // From the left: x; from the right: 1 - x; likewise up and down.
    const glm::vec2 axis = -side;
    const float offset = side.x + side.y > 0.0f ? 1.0f : 0.0f;
    return {FillShape::Strip, {axis.x, axis.y, offset, 0.0f}, amount};
}

// A slice of `sweep` radians around a corner, a side's middle or the centre,
// starting where turning the fill's way sweeps across the rectangle.
FillShape slice(glm::vec2 towardsOrigin, float sweep, bool clockwise, float amount) {
    const glm::vec2 centre = sweep < glm::two_pi<float>() ? 0.5f + 0.5f * towardsOrigin : glm::vec2(0.5f);
    // Into the rectangle from the centre of turning; a pie starts at its origin's side.
    const float middle =
        sweep < glm::two_pi<float>() ? angleOf(-towardsOrigin) : angleOf(towardsOrigin) + glm::pi<float>();
    const float start = middle + (clockwise ? 0.5f : -0.5f) * sweep;
    return {FillShape::Slice, {centre.x, centre.y, start, clockwise ? -sweep : sweep}, amount};
}

}  // namespace

FillShape fillShapeOf(const Image& image) {
    if (!image.filled) return {};
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const FillOrigin origin =
        fillStartsAt(image.fillMethod, image.fillOrigin) && image.fillOrigin != FillOrigin::Start
            ? image.fillOrigin
            : startOf(image.fillMethod);
    const glm::vec2 side = towards(origin);
    switch (image.fillMethod) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: return strip(side, amount);
    case FillMethod::Radial90: return slice(side, glm::half_pi<float>(), image.fillClockwise, amount);
    case FillMethod::Radial180: return slice(side, glm::pi<float>(), image.fillClockwise, amount);
    case FillMethod::Radial360: return slice(side, glm::two_pi<float>(), image.fillClockwise, amount);
    }
    return {};
}

}  // namespace engine

namespace engine {

namespace {
// Canvas units to whole pixels, never rounding a wish down to nothing.
int pixelsOf(float units, float scale) {
    const float px = units * scale;
    if (px == 0.0f) return 0;
    const int whole = static_cast<int>(std::lround(px));
    return whole != 0 ? whole : (px > 0.0f ? 1 : -1);
}
}  // namespace

TextHalo haloOf(const Text& text, glm::vec2 scale) {
    TextHalo halo;
    halo.outline = std::max(0, text.outline > 0.0f ? pixelsOf(text.outline, scale.y) : 0);
    // Canvas +Y is up, picture rows go down.
    halo.shadow = {pixelsOf(text.shadow.x, scale.x), -pixelsOf(text.shadow.y, scale.y)};
    return halo;
}

}  // namespace engine
