#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class Sprite;
class TypeRegistry;

// How a filled image is cropped by fillAmount: "horizontal" and "vertical"
// keep a strip from one side, "radial90" a slice around a corner,
// "radial180" a half disc around the middle of a side, "radial360" a pie
// around the centre.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts. "start" is each method's own: the left side, the
// bottom, the bottom left corner, the bottom side, and for "radial360" the
// top (12 o'clock). Horizontal fills take "left" or "right", vertical ones
// "bottom" or "top", radial90 a corner ("bottomLeft", "topLeft",
// "topRight", "bottomRight"), radial180 and radial360 a side.
enum class FillOrigin { Start, Left, Right, Bottom, Top, BottomLeft, TopLeft, TopRight, BottomRight };

template <>
struct FieldTraits<FillMethod> {
    static void read(FillMethod& out, const Json& v, FieldContext& ctx);
    static void write(FillMethod value, Json& out);
    static std::string typeName(const TypeRegistry& types);
    // The value as a scene file writes it, quoted, for messages.
    static std::string name(FillMethod value);
};
template <>
struct FieldTraits<FillOrigin> {
    static void read(FillOrigin& out, const Json& v, FieldContext& ctx);
    static void write(FillOrigin value, Json& out);
    static std::string typeName(const TypeRegistry& types);
    // The value as a scene file writes it, quoted, for messages.
    static std::string name(FillOrigin value);
};

// Whether a fill method can start at an origin.
bool fillStartsAt(FillMethod method, FillOrigin origin);

// A picture on a canvas. `sprite` names a texture of the content folder,
// `runtimeSprite` (set by code, shown instead when set) is a sprite made at
// run time from a downloaded texture, drawn with its rectangle;
// `fillAmount` 0..1 crops it for bars and gauges. With `border` (canvas
// units) above 0 and no fill, the sprite is nine-sliced: its outer quarter
// on each side is drawn `border` units thick (at most half the rectangle),
// so rounded corners keep their shape on any size; the middle stretches. Switching the component
// off hides the picture but keeps the object in place; a hidden image is not
// hit by pointers, so a control hidden this way cannot be pressed.
class Image : public Component {
public:
    static void bind(engine::Binder<Image>& binder);

    std::string sprite;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    // Radial fills: clockwise from their start, or the other way.
    bool fillClockwise = true;
    // False lets pointers through to whatever lies below.
    bool raycastTarget = true;
    float border = 0.0f;

    // Run-time state, not scene fields.
    std::shared_ptr<const Sprite> runtimeSprite;

    void setFillAmount(float amount);
};

}  // namespace engine
