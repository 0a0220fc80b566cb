#include "engine/ui/Text.h"

#include "engine/core/Binder.h"

namespace engine {

void Text::bind(engine::Binder<Text>& binder) {
    binder.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("horizontalAlignment", &Text::horizontalAlignment)
        .field("verticalAlignment", &Text::verticalAlignment)
        .field("wrap", &Text::wrap);
}

}  // namespace engine
