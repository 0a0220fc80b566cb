#include "fx/AutoScrollVertical.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace fx {

void AutoScrollVertical::awake() {
    sr = getComponent<engine::ScrollRect>();
    if (auto* scroll = sr.get()) contentRect = scroll->content;
}

void AutoScrollVertical::OnUpdateSelected() {
    engine::ScrollRect* scroll = sr.get();
    engine::RectTransform* content = contentRect.get();
    engine::GameObject* selected = engine::ensureEventSystem(world()).selected();
    if (!scroll || !content || !selected) return;
    if (selected->parent() != &content->gameObject()) return;
    const auto* entry = selected->getComponent<engine::RectTransform>();
    if (!entry) return;

    const engine::Rect contentBox = content->rect();
    const engine::Rect entryBox = entry->rect();
    const float hc = contentBox.size().y;
    const float hv = scroll->viewRect().size().y;
    // A list that fits its view has nowhere to scroll (and would divide by 0).
    if (hc - hv <= 0.0f) return;
    // Positions in the list count from its pivot: the entries are laid out
    // from it (the top, in a list that grows downwards).
    const float pivot = content->pivot.y * hc;
    const float pivotY = contentBox.min.y + pivot;
    const float top = entryBox.max.y - pivotY;
    const float bottom = entryBox.min.y - pivotY;
    const float h = entryBox.size().y;
    const float p = scroll->verticalNormalizedPosition();

    // The view's lower edge, and where it goes: an entry's height past the
    // entry, so that its neighbour shows too.
    const float low = (hc - hv) * p - pivot;
    float t = 0.0f;
    if (top > hv + low) {
        t = top - hv + h;
    } else if (bottom < low) {
        t = bottom - h;
    } else {
        return;
    }
    const float v = std::clamp((t + pivot) / (hc - hv), 0.0f, 1.0f);
    // A fixed share per frame, whatever the frame time.
    const float factor = std::clamp(kSpeed * static_cast<float>(engine::Time::fixedDeltaTime), 0.0f, 1.0f);
    const glm::vec2 now(scroll->horizontalNormalizedPosition(), p);
    const glm::vec2 next = glm::mix(now, glm::vec2(0.0f, v), factor);
    scroll->setVerticalNormalizedPosition(next.y);
    scroll->setHorizontalNormalizedPosition(next.x);
}

}  // namespace fx
