#include "engine/ui/Text.h"

#include "engine/ui/EnumField.h"

namespace engine {

void FieldTraits<HorizontalAlignment>::read(HorizontalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum(out, v, ctx,
                  {{"left", HorizontalAlignment::Left},
                   {"center", HorizontalAlignment::Center},
                   {"right", HorizontalAlignment::Right}});
}

void FieldTraits<VerticalAlignment>::read(VerticalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum(
        out, v, ctx,
        {{"top", VerticalAlignment::Top}, {"middle", VerticalAlignment::Middle}, {"bottom", VerticalAlignment::Bottom}});
}

void registerText(TypeRegistry& types) {
    types.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("horizontalAlignment", &Text::horizontalAlignment)
        .field("verticalAlignment", &Text::verticalAlignment)
        .field("wrap", &Text::wrap);
}

}  // namespace engine
