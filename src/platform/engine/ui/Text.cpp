/*
 * Registers a label's settings with the binder by name; the component itself only holds data, with
 * no drawing, measuring or per-frame work of its own.
 */
#include "engine/ui/Text.h"

#include "engine/core/Binder.h"

namespace engine {

void Text::bind(engine::Binder<Text>& binder) {
    binder.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("horizontalAlignment", &Text::horizontalAlignment)
        .field("verticalAlignment", &Text::verticalAlignment)
        .field("wrap", &Text::wrap)
        .field("outline", &Text::outline)
        .field("outlineColor", &Text::outlineColor)
        .field("shadow", &Text::shadow)
        .field("shadowColor", &Text::shadowColor);
}

}  // namespace engine
