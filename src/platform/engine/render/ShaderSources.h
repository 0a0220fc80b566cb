#pragma once

#include <span>
#include <string_view>

namespace engine {

enum class PropertyKind { Color, Float, Texture };

// A value a material sets on its shader; the uniform has the same name.
// Textures fall back to white (fallback[0] = 1) or black.
struct ShaderProperty {
    std::string_view name;
    PropertyKind kind;
    float fallback[4];
};

// One program: a vertex and a fragment source in the common subset of GLSL
// 330 core and GLSL ES 300, without the version line (added at load).
struct ShaderDef {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
    std::span<const ShaderProperty> properties;
    // Materials may use it ("lit", "unlit", "reflective", "skybox").
    bool forMaterials;

    // -1 when the shader has no such property.
    int propertyIndex(std::string_view property) const;
};

std::span<const ShaderDef> shaderDefs();
const ShaderDef* findShader(std::string_view name);
// The renderer's own programs.
const ShaderDef& depthShader();
const ShaderDef& uiShader();
const ShaderDef& particleShader();
const ShaderDef& edgeShader();

// The line that starts every source: GLSL 330 core, or ES 300 with precisions.
std::string_view shaderPreamble(bool gles);

}  // namespace engine
