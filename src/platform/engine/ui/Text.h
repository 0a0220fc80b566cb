#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class TypeRegistry;

// Where the lines sit in the text's rectangle. Content files write them in
// lower case: "left", "center", "right"; "top", "middle", "bottom".
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

template <>
struct FieldTraits<HorizontalAlignment> {
    static void read(HorizontalAlignment& out, const Json& v, FieldContext& ctx);
    static void write(HorizontalAlignment value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};
template <>
struct FieldTraits<VerticalAlignment> {
    static void read(VerticalAlignment& out, const Json& v, FieldContext& ctx);
    static void write(VerticalAlignment value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

// A text label on a canvas. With `wrap`, lines break at the rectangle's
// width; without it they run past it. `outline` (canvas units, 0: none)
// rings the glyphs in `outlineColor`; `shadow` (canvas units, +Y up; zero:
// none) drops a copy of them, outline included, in `shadowColor`, so that a
// label reads over any background. `color`'s alpha fades all three.
class Text : public Component {
public:
    static void bind(engine::Binder<Text>& binder);

    std::string text;
    float fontSize = 32.0f;
    glm::vec4 color{1.0f};
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;
    float outline = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    glm::vec2 shadow{0.0f};
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace engine
