/*
 * Connects Text to scene data. Each alignment enum has one name table used for both reading and
 * writing, so a saved name can be read back. registerText() binds the field names to the members,
 * and the alignment fields convert through the FieldTraits specializations here.
 */
#include "engine/ui/Text.h"

#include "engine/ui/EnumField.h"

namespace engine {

namespace {
// A new enumerator needs an entry here as well, since reading and writing both go through this
// table.
constexpr EnumName<HorizontalAlignment> kHorizontalAlignments[] = {
    {"left", HorizontalAlignment::Left}, {"center", HorizontalAlignment::Center}, {"right", HorizontalAlignment::Right}};
constexpr EnumName<VerticalAlignment> kVerticalAlignments[] = {
    {"top", VerticalAlignment::Top}, {"middle", VerticalAlignment::Middle}, {"bottom", VerticalAlignment::Bottom}};
}  // namespace

void FieldTraits<HorizontalAlignment>::read(HorizontalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<HorizontalAlignment>(out, v, ctx, kHorizontalAlignments);
}

Json FieldTraits<HorizontalAlignment>::write(HorizontalAlignment value) {
    return writeNamedEnum<HorizontalAlignment>(value, kHorizontalAlignments);
}

void FieldTraits<VerticalAlignment>::read(VerticalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<VerticalAlignment>(out, v, ctx, kVerticalAlignments);
}

Json FieldTraits<VerticalAlignment>::write(VerticalAlignment value) {
    return writeNamedEnum<VerticalAlignment>(value, kVerticalAlignments);
}

// The strings are the keys used in content, so renaming a member is harmless while changing a
// string affects existing files.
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
