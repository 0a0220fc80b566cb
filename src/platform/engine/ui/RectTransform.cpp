#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Rect RectTransform::rectIn(const Rect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchorLow = parent.min + anchorMin * parentSize;
    const glm::vec2 anchorHigh = parent.min + anchorMax * parentSize;
    const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
    const glm::vec2 anchorPivot = glm::mix(anchorLow, anchorHigh, pivot);
    const glm::vec2 pivotPoint = anchorPivot + anchoredPosition;
    const glm::vec2 min = pivotPoint - pivot * size;
    return {min, min + size};
}

Rect RectTransform::rect() const {
    Rect parentRect{glm::vec2(0.0f), Canvas::kReferenceSize};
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

}  // namespace engine
