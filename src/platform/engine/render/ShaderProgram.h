#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/render/GlObjects.h"
#include "engine/render/ShaderSources.h"

namespace engine {

class Log;

// The renderer's own uniforms; a program lacking one has location -1.
enum class Uniform {
    ViewProjection,
    ShadowMatrix,
    CameraPosition,
    Ambient,
    LightDirection,
    LightColor,
    ShadowMap,
    ShadowStrength,
    FogColor,
    FogParams,
    ViewportSize,
    InverseViewProjection,
    Rect,
    UvRect,
    CanvasSize,
    Texture,
    Color,
    FillAmount,
    FillShape,
    CameraRight,
    CameraUp,
    Joints,
    ParticleFacing,
    ParticleStretch,
    OutlineColor,
    ShadowColor,
    Count,
};

// Texture unit 0 holds the shadow map (or the UI texture); material
// textures take the units from 1 on, in the order of their properties.
inline constexpr int kFirstMaterialTextureUnit = 1;
inline constexpr int kSpareTextureUnit = 15;

// A linked program with its uniform locations looked up once.
class ShaderProgram {
public:
    // Empty, and one line in the log (`Render: [shader lit.frag] ...`), on a
    // compile or link error. `features` outside the shader's own are ignored.
    static std::optional<ShaderProgram> build(const ShaderDef& def, bool gles, const gl::ContextLife& life, Log& log,
                                              const ShaderFeatures& features = ShaderFeatures::all());

    GLuint id() const { return program_.get(); }
    const ShaderDef& def() const { return *def_; }
    GLint location(Uniform u) const { return locations_[static_cast<std::size_t>(u)]; }
    GLint propertyLocation(std::size_t index) const { return propertyLocations_[index]; }
    // The unit of a texture property, or -1 for other kinds.
    int textureUnit(std::size_t index) const { return textureUnits_[index]; }

private:
    const ShaderDef* def_ = nullptr;
    gl::Program program_;
    std::array<GLint, static_cast<std::size_t>(Uniform::Count)> locations_{};
    std::vector<GLint> propertyLocations_;
    std::vector<int> textureUnits_;
};

}  // namespace engine
