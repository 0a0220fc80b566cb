#pragma once

#include <cstdint>
#include <span>
#include <string>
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

// What one draw needs of a shader. A software rasterizer runs every line
// of a shader for every pixel, both sides of each branch included, so each
// set of needs compiles into a program of its own without the rest.
struct ShaderFeatures {
    // The kinds a shader can leave out, for ShaderDef::features.
    enum Kind : std::uint32_t {
        Texture = 1,      // _MainTex is set
        Tiling = 2,       // _TexTiling.x > 0 (with a texture)
        Lights = 4,       // directional lights
        Shadows = 8,      // the first light's shadow map is drawn
        Fog = 16,
        Reflection = 32,  // _Reflectivity > 0
        Clouds = 64,      // skybox: _CloudColor.a > 0
        Sun = 128,        // skybox: _SunDirection is not zero
        Fill = 256,       // UI: how an image is filled
        Skinned = 512,    // vertices follow joints (four weights each)
        VertexColor = 1024,  // colour and emission per vertex
        Fade = 2048,      // _Fade < 1: drawn through a screen-door pattern
        Flash = 4096,     // a renderer in the run flashes white (MeshRenderer::flash)
        Halo = 8192,      // UI: a label with an outline or a drop shadow
    };
    bool texture = false;
    bool tiling = false;
    bool shadows = false;
    bool reflection = false;
    bool clouds = false;
    bool sun = false;
    bool skinned = false;
    bool vertexColor = false;
    bool fade = false;
    bool flash = false;
    bool halo = false;
    int lights = 0;   // 0 to 4
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    int fill = 0;     // 0 whole, 1 a strip, 2 a slice (see the UI shader)

    // Every feature on: what a shader is checked with.
    static ShaderFeatures all();
    // Only the kinds in `kinds`, and no feature without the ones it needs.
    ShaderFeatures limitedTo(std::uint32_t kinds) const;
    std::uint32_t key() const;
    // "#define TEXTURE 1\n..." for every feature, after the version line.
    std::string defines() const;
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
    // The ShaderFeatures kinds its sources read; the others never change it.
    std::uint32_t features = 0;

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
// What every vertex stage may call (the skinning rows), after the defines.
std::string_view vertexShaderLibrary();

}  // namespace engine
