/*
 * Scrolls by shifting the content's anchored position, within limits taken from the current
 * rectangles of content and view. Drags and wheel steps move first and clamp afterwards, while the
 * normalized setters clamp the wanted lower edge and then move by the difference. Position 0
 * brings the lower or left edges together, 1 the upper or right ones.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The content's lower edge, clamped along one axis: it may run from
// `view.min - hidden` (upper/right edges together) to `view.min`.
float clampedMin(float contentMin, float contentSize, float viewMin, float viewSize, bool alignHigh) {
    const float hidden = contentSize - viewSize;
    // Content that fits is pinned: 100 units in a view from 0 to 300 start at 200 when aligned
    // high, else at 0.
    if (hidden <= 0.0f) return alignHigh ? viewMin + viewSize - contentSize : viewMin;
    // Content of 1000 in a view of 400 starting at 0 keeps its lower edge between -600 and 0.
    return std::clamp(contentMin, viewMin - hidden, viewMin);
}

float normalized(float contentMin, float contentSize, float viewMin, float viewSize, float whenFixed) {
    const float hidden = contentSize - viewSize;
    // Avoids dividing by zero; the callers pass the end at which clampedMin pins such content.
    if (hidden <= 0.0f) return whenFixed;
    // With 600 hidden, a lower edge 150 below the view's gives 0.25.
    return std::clamp((viewMin - contentMin) / hidden, 0.0f, 1.0f);
}
}  // namespace

Rect ScrollRect::viewRect() const {
    if (viewport) return viewport->rect();
    if (const auto* own = getComponent<RectTransform>()) return own->rect();
    return {};
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!content) return 0.0f;
    const Rect c = content->rect();
    const Rect v = viewRect();
    return normalized(c.min.y, c.size().y, v.min.y, v.size().y, 1.0f);
}

float ScrollRect::horizontalNormalizedPosition() const {
    if (!content) return 0.0f;
    const Rect c = content->rect();
    const Rect v = viewRect();
    return normalized(c.min.x, c.size().x, v.min.x, v.size().x, 0.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float position) {
    if (!content) return;
    const Rect c = content->rect();
    const Rect v = viewRect();
    const float hidden = std::max(0.0f, c.size().y - v.size().y);
    const float wanted = v.min.y - std::clamp(position, 0.0f, 1.0f) * hidden;
    // Applies even with `vertical` off, as that flag only limits dragBy and clampContent.
    moveContent({0.0f, clampedMin(wanted, c.size().y, v.min.y, v.size().y, true) - c.min.y});
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
    if (!content) return;
    const Rect c = content->rect();
    const Rect v = viewRect();
    const float hidden = std::max(0.0f, c.size().x - v.size().x);
    const float wanted = v.min.x - std::clamp(position, 0.0f, 1.0f) * hidden;
    moveContent({clampedMin(wanted, c.size().x, v.min.x, v.size().x, false) - c.min.x, 0.0f});
}

void ScrollRect::dragBy(const glm::vec2& delta) {
    // moveContent uses `content` unchecked, so its callers return first when it is unset.
    if (!content) return;
    moveContent({horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f});
    // Has to follow the move, because it reads the content's new rectangle.
    clampContent();
}

void ScrollRect::scrollBy(const glm::vec2& wheel) {
    // Turning the wheel away (or right) shows what lies above (or to the
    // right): the content moves the other way.
    dragBy(-wheel * scrollSensitivity);
}

void ScrollRect::clampContent() {
    if (!content) return;
    const Rect c = content->rect();
    const Rect v = viewRect();
    glm::vec2 shift{0.0f};
    // An axis that is switched off is not clamped and keeps its place from the layout.
    if (horizontal) shift.x = clampedMin(c.min.x, c.size().x, v.min.x, v.size().x, false) - c.min.x;
    if (vertical) shift.y = clampedMin(c.min.y, c.size().y, v.min.y, v.size().y, true) - c.min.y;
    moveContent(shift);
}

// The content's rectangle moves one for one with its anchored position.
void ScrollRect::moveContent(const glm::vec2& shift) { content->anchoredPosition += shift; }

void ScrollRect::bind(engine::Binder<ScrollRect>& binder) {
    binder.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace engine
