#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class RectTransform;
class TypeRegistry;
struct Rect;

// A scroll view: `content` (usually a child of `viewport`) is dragged inside
// the viewport's rectangle (this object's rectangle when unset) along the
// enabled axes, and kept covering it. Normalized positions: vertical 0 =
// content bottom at the viewport bottom, 1 = content top at the viewport top;
// horizontal 0 = left edges together, 1 = right edges together. Content no
// larger than the viewport sits at its top and left (vertical 1, horizontal 0).
class ScrollRect : public Component {
public:
    static void bind(engine::Binder<ScrollRect>& binder);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per mouse wheel step.
    float scrollSensitivity = 40.0f;

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float position);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float position);

    // Moves the content with a pointer drag, then clamps it.
    void dragBy(const glm::vec2& delta);
    // Wheel steps: +Y turned away from the user (the view moves up), +X right.
    void scrollBy(const glm::vec2& wheel);
    Rect viewRect() const;

protected:
    void start() override { clampContent(); }

private:
    void clampContent();
    void moveContent(const glm::vec2& shift);
};

}  // namespace engine
