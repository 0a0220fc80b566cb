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
    static void bind(engine::Binder<RectTransform>& binder);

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

// The root of a screen-space UI. Its units scale with the screen: one
// uniform factor, between the width's and the height's ratio to the
// reference resolution (0 = match the width, 1 = the height, on a log
// scale), so layouts keep their shape at any size and aspect. At the
// reference aspect the canvas is exactly the reference size. Higher
// sortingOrder draws on top.
class Canvas : public Component {
public:
    static void bind(engine::Binder<Canvas>& binder);

    static constexpr glm::vec2 kReferenceSize{1920.0f, 1080.0f};
    static constexpr float kDefaultMatch = 0.5f;
    int sortingOrder = 0;
    glm::vec2 referenceResolution = kReferenceSize;
    float matchWidthOrHeight = kDefaultMatch;

    // Screen pixels per canvas unit for a screen of that size.
    static float scaleFactor(glm::vec2 screen, glm::vec2 reference = kReferenceSize, float match = kDefaultMatch);
    // The canvas size for a screen (the reference size before any is set).
    static glm::vec2 sizeFor(glm::vec2 screen, glm::vec2 reference = kReferenceSize, float match = kDefaultMatch);

    // The world's screen size; the reference resolution while none is known.
    glm::vec2 screenSize() const;
    glm::vec2 size() const { return sizeFor(screenSize(), referenceResolution, matchWidthOrHeight); }
    Rect rect() const { return {glm::vec2(0.0f), size()}; }
};

}  // namespace engine
