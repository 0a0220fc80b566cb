/*
 * Links Image to scene data: FillMethod is read and written through one name table, and the
 * persistent fields are registered by name, which leaves runtimeSprite to code alone.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/EnumField.h"

namespace engine {

namespace {
constexpr EnumName<FillMethod> kFillMethods[] = {
    {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial360", FillMethod::Radial360}};
}  // namespace

void FieldTraits<FillMethod>::read(FillMethod& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<FillMethod>(out, v, ctx, kFillMethods);
}

Json FieldTraits<FillMethod>::write(FillMethod value) { return writeNamedEnum<FillMethod>(value, kFillMethods); }

// Values outside 0..1 are pinned, so 1.3 becomes 1; writing the public field directly bypasses
// this clamp.
void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void registerImage(TypeRegistry& types) {
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
