#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

// A directional light shining along its object's forward (+Z) axis. The
// brightest one with shadows casts the frame's one shadow map.
class Light : public Component {
public:
    static void bind(engine::Binder<Light>& binder);

    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;

    glm::vec3 direction() const { return transform().forward(); }
};

template <>
struct FieldTraits<LightShadows> {
    static void read(LightShadows& out, const Json& v, FieldContext& ctx);
    static void write(LightShadows value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

}  // namespace engine
