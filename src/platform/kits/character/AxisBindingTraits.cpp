// How an axis binding is written in content files.

#include "engine/scene/TypeBuilder.h"
#include "kits/character/AxisBinding.h"

// Assigns just the keys present in the object, so a field of out without a key keeps what the
// caller put there. An empty object changes nothing.
void engine::FieldTraits<kits::AxisBinding>::read(kits::AxisBinding& out, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) ctx.fail("expected {\"negative\", \"positive\", \"altNegative\", \"altPositive\", \"axis\"}");
    for (const auto& [name, value] : v.items()) {
        std::string* target = name == "negative"      ? &out.negativeKey
                              : name == "positive"    ? &out.positiveKey
                              : name == "altNegative" ? &out.negativeAltKey
                              : name == "altPositive" ? &out.positiveAltKey
                              : name == "axis"        ? &out.gamepadAxis
                                                      : nullptr;
        // The pointer is null here for a name outside the five, and the write below goes through
        // it, so this test has to come first.
        if (!target) ctx.fail("unknown axis key \"" + name + "\" (expected negative, positive, altNegative, altPositive, axis)");
        if (!value.is_string()) ctx.fail("axis key \"" + name + "\" must be a text");
        *target = value.get<std::string>();
    }
}

// Writes all five keys, empty texts included, so that reading the result back replaces every field
// whatever defaults the reader starts from.
void engine::FieldTraits<kits::AxisBinding>::write(const kits::AxisBinding& value, Json& out) {
    out = {{"negative", value.negativeKey},
           {"positive", value.positiveKey},
           {"altNegative", value.negativeAltKey},
           {"altPositive", value.positiveAltKey},
           {"axis", value.gamepadAxis}};
}

std::string engine::FieldTraits<kits::AxisBinding>::typeName(const TypeRegistry&) {
    return "{negative,positive,altNegative,altPositive,axis}";
}
