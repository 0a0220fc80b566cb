/*
 * Works out UI rectangles in canvas units and the canvas's own size from the screen. rect() climbs
 * to the nearest ancestor that has a rectangle, and rectIn lays this element out inside it. No
 * result is stored, so a changed field shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Rect RectTransform::rectIn(const Rect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchorLow = parent.min + anchorMin * parentSize;
    const glm::vec2 anchorHigh = parent.min + anchorMax * parentSize;
    // Anchors 0 and 1 in a parent 400 wide with sizeDelta -20 give a width of 380; with pivot 0.5
    // and no offset it runs from 10 to 390. Where both anchors are equal, sizeDelta is the whole
    // size.
    const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
    const glm::vec2 anchorPivot = glm::mix(anchorLow, anchorHigh, pivot);
    const glm::vec2 pivotPoint = anchorPivot + anchoredPosition;
    const glm::vec2 min = pivotPoint - pivot * size;
    return {min, min + size};
}

Rect RectTransform::rect() const {
    // On a canvas itself the rectangle is laid out in the canvas's own, as the renderer and the raycast do.
    if (const auto* canvas = getComponent<Canvas>()) return rectIn(canvas->rect());
    Rect parentRect{glm::vec2(0.0f), Canvas::kReferenceSize};
    // Ancestors with neither component are passed over.
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (auto* parentRectTransform = p->getComponent<RectTransform>()) {
            parentRect = parentRectTransform->rect();
            break;
        }
        if (auto* canvas = p->getComponent<Canvas>()) {
            parentRect = canvas->rect();
            break;
        }
    }
    return rectIn(parentRect);
}

glm::vec2 Canvas::screenSize() const {
    const glm::vec2 screen = world().screenSize();
    return screen.x > 0.0f && screen.y > 0.0f ? screen : referenceResolution;
}

float Canvas::scaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // The floor of 1 keeps zero sizes out of the division and the logarithms.
    const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / glm::max(reference, glm::vec2(1.0f));
    const float t = std::clamp(match, 0.0f, 1.0f);
    // On a log scale opposite ratios cancel: twice the width and half the height at match 0.5 give
    // 1, where a plain average would give 1.25.
    return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), t));
}

glm::vec2 Canvas::sizeFor(glm::vec2 screen, glm::vec2 reference, float match) {
    return glm::max(screen, glm::vec2(1.0f)) / scaleFactor(screen, reference, match);
}

void RectTransform::bind(engine::Binder<RectTransform>& binder) {
    binder.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::bind(engine::Binder<Canvas>& binder) {
    binder.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
