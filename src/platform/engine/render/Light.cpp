#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

void FieldTraits<LightShadows>::read(LightShadows& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "none") out = LightShadows::None;
    else if (name == "hard") out = LightShadows::Hard;
    else if (name == "soft") out = LightShadows::Soft;
    else ctx.fail("expected one of none, hard, soft");
}

Json FieldTraits<LightShadows>::write(LightShadows value) {
    switch (value) {
        case LightShadows::None: return "none";
        case LightShadows::Hard: return "hard";
        case LightShadows::Soft: return "soft";
    }
    return static_cast<int>(value);
}

}  // namespace engine
