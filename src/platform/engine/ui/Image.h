#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class Sprite;
class TypeRegistry;

// How a filled image is cropped by fillAmount: "horizontal" keeps the left
// part, "vertical" the bottom part, "radial360" a pie slice from 12 o'clock,
// clockwise.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct FieldTraits<FillMethod> {
    static void read(FillMethod& out, const Json& v, FieldContext& ctx);
    static void write(FillMethod value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

// A picture on a canvas. `sprite` names a texture of the content folder,
// `runtimeSprite` (set by code, shown instead when set) is a sprite made at
// run time from a downloaded texture, drawn with its rectangle;
// `fillAmount` 0..1 crops it for bars and gauges. Switching the component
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
    // False lets pointers through to whatever lies below.
    bool raycastTarget = true;

    // Run-time state, not scene fields.
    std::shared_ptr<const Sprite> runtimeSprite;

    void setFillAmount(float amount);
};

}  // namespace engine
