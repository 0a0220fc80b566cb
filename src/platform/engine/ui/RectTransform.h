#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

// A rectangle in canvas units: origin bottom-left, +Y up.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// The overlap of two rectangles (empty ones have max below min).
inline Rect intersect(const Rect& a, const Rect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

// Where a UI element sits inside its parent's rectangle: anchors (0..1 of
// the parent), a pivot (0..1 of itself), an offset of the pivot from the
// anchors and a size added to the anchors' span.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // In canvas units, through the chain of parent rectangles up to the canvas.
    Rect rect() const;
    // This rectangle within a given parent rectangle.
    Rect rectIn(const Rect& parent) const;
};

// The root of a screen-space UI: its rectangle is the game's fixed logical
// resolution, scaled to the window. Higher sortingOrder draws on top.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceSize{1920.0f, 1080.0f};
    int sortingOrder = 0;

    Rect rect() const { return {glm::vec2(0.0f), kReferenceSize}; }
};

}  // namespace engine
