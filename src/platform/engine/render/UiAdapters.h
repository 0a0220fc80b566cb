#pragma once

#include <glm/glm.hpp>

#include "engine/render/TextCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// How the renderer reads the UI widgets.

// The part of an image's rectangle that its fill shows, as the UI shader
// takes it, in the rectangle's own 0..1 coordinates. Strips keep the points
// where dot(point, params.xy) + params.z <= amount; slices those whose angle
// around params.xy, counted from the angle params.z (radians,
// counter-clockwise from +x) the way of params.w's sign, is at most
// amount x |params.w|.
struct FillShape {
    enum Mode { Whole = 0, Strip = 1, Slice = 2 };
    Mode mode = Whole;
    glm::vec4 params{0.0f};
    float amount = 1.0f;
};

FillShape fillShapeOf(const Image& image);

// Where a label's lines sit in its rectangle, and whether they break at its width.
struct TextLook {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    bool wrap;
};

// A label's outline and shadow in framebuffer pixels at a canvas's scale:
// at least one pixel each where the label asks for any.
TextHalo haloOf(const Text& text, glm::vec2 scale);

inline TextLook lookOf(const Text& text) { return {text.horizontalAlignment, text.verticalAlignment, text.wrap}; }

}  // namespace engine
