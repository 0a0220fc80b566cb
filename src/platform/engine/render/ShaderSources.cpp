#include "engine/render/ShaderSources.h"

#include <array>

namespace engine {

namespace {

// Attributes 3..10 are per instance: the model matrix, the normal matrix
// (w of its first column: receives shadows) and the renderer's colour.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;
out float vReceiveShadows;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShadowPosition = uShadowMatrix * world;
    vReceiveShadows = aNormal0.w;
    gl_Position = uViewProjection * world;
}
)";

// Lambert lighting from up to four directional lights (the first may cast
// a shadow), ambient, emission, fog and an optional screen-space reflection
// texture ("reflective" sets _Reflectivity; "lit" leaves it 0).
constexpr std::string_view kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;
in float vReceiveShadows;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec2 uViewportSize;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int uMainTextureSet;
uniform vec4 _EmissionColor;
uniform sampler2D _ReflectionTex;
uniform float _Reflectivity;
layout(location = 0) out vec4 fragColor;

float shadowFactor() {
    vec3 p = vShadowPosition.xyz / vShadowPosition.w;
    if (uShadowStrength <= 0.0 || vReceiveShadows <= 0.0) return 1.0;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One linear-filtered compare: the sampler blends the four nearest
    // texels' results, the same 2x2 softening at a quarter of the lookups.
    float lit = texture(uShadowMap, p);
    return mix(1.0, lit, uShadowStrength);
}

vec3 applyFog(vec3 color) {
    if (uFogMode == 0) return color;
    float d = distance(vWorldPosition, uCameraPosition);
    float f;
    if (uFogMode == 1) {
        f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
    } else if (uFogMode == 2) {
        f = exp(-uFogParams.z * d);
    } else {
        float e = uFogParams.z * d;
        f = exp(-e * e);
    }
    return mix(uFogColor, color, f);
}

void main() {
    // Most materials have no texture: sampling the white stand-in is the
    // dearest step of a software rasterizer's fragment.
    vec4 albedo = _Color * vColor;
    if (uMainTextureSet != 0) albedo *= texture(_MainTex, vUv);
    vec3 n = normalize(vNormal);
    float shadow = shadowFactor();
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
        float facing = max(dot(n, uLightDirection[i]), 0.0);
        light += uLightColor[i] * facing * (i == 0 ? shadow : 1.0);
    }
    vec3 color = albedo.rgb * light + _EmissionColor.rgb;
    if (_Reflectivity > 0.0) {
        vec3 reflection = texture(_ReflectionTex, gl_FragCoord.xy / uViewportSize).rgb;
        color = mix(color, reflection, _Reflectivity);
    }
    fragColor = vec4(applyFog(color), albedo.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;
in float vReceiveShadows;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int uMainTextureSet;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = _Color * vColor;
    if (uMainTextureSet != 0) color *= texture(_MainTex, vUv);
    if (uFogMode != 0) {
        float d = distance(vWorldPosition, uCameraPosition);
        float f = uFogMode == 1 ? clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0)
                                : exp(-uFogParams.z * d);
        color.rgb = mix(uFogColor, color.rgb, f);
    }
    fragColor = color;
}
)";

constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kDepthFragment = R"(
void main() {}
)";

// A triangle over the whole view at the far plane; the direction through
// each pixel picks the gradient.
constexpr std::string_view kSkyboxVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyboxFragment = R"(
in vec3 vDirection;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, smoothstep(0.0, 0.3, d.y))
                        : mix(_HorizonColor.rgb, _GroundColor.rgb, smoothstep(0.0, 0.05, -d.y));
    fragColor = vec4(c, 1.0);
}
)";

// A quad in canvas units (origin bottom-left), four vertices of a strip.
constexpr std::string_view kUiVertex = R"(
uniform vec4 uRect;
uniform vec4 uUvRect;
uniform vec2 uCanvasSize;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vLocal = corner;
    vUv = uUvRect.xy + corner * uUvRect.zw;
    vec2 p = uRect.xy + corner * uRect.zw;
    gl_Position = vec4(p / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill modes: 0 whole, 1 horizontal from the left, 2 vertical from the
// bottom, 3 radial clockwise from the top.
constexpr std::string_view kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMode;
uniform float uFillAmount;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uFillMode == 1 && vLocal.x > uFillAmount) discard;
    if (uFillMode == 2 && vLocal.y > uFillAmount) discard;
    if (uFillMode == 3) {
        vec2 d = vLocal - vec2(0.5);
        float angle = atan(d.x, d.y);
        if (angle < 0.0) angle += 6.2831853;
        if (angle > uFillAmount * 6.2831853) discard;
    }
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

constexpr ShaderProperty kLitProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
    {"_EmissionColor", PropertyKind::Color, {0, 0, 0, 0}},
};
constexpr ShaderProperty kReflectiveProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
    {"_EmissionColor", PropertyKind::Color, {0, 0, 0, 0}},
    {"_ReflectionTex", PropertyKind::Texture, {0, 0, 0, 0}},
    {"_Reflectivity", PropertyKind::Float, {0.5f, 0, 0, 0}},
};
constexpr ShaderProperty kUnlitProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
};
constexpr ShaderProperty kSkyboxProperties[] = {
    {"_SkyColor", PropertyKind::Color, {0.32f, 0.56f, 0.90f, 1}},
    {"_HorizonColor", PropertyKind::Color, {0.78f, 0.86f, 0.93f, 1}},
    {"_GroundColor", PropertyKind::Color, {0.36f, 0.34f, 0.31f, 1}},
};

constexpr std::array kShaders = {
    ShaderDef{"lit", kLitVertex, kLitFragment, kLitProperties, true},
    ShaderDef{"reflective", kLitVertex, kLitFragment, kReflectiveProperties, true},
    ShaderDef{"unlit", kLitVertex, kUnlitFragment, kUnlitProperties, true},
    ShaderDef{"skybox", kSkyboxVertex, kSkyboxFragment, kSkyboxProperties, true},
    ShaderDef{"depth", kDepthVertex, kDepthFragment, {}, false},
    ShaderDef{"ui", kUiVertex, kUiFragment, {}, false},
};

}  // namespace

int ShaderDef::propertyIndex(std::string_view property) const {
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == property) return static_cast<int>(i);
    return -1;
}

std::span<const ShaderDef> shaderDefs() { return kShaders; }

const ShaderDef* findShader(std::string_view name) {
    for (const ShaderDef& def : kShaders)
        if (def.name == name) return &def;
    return nullptr;
}

const ShaderDef& depthShader() { return *findShader("depth"); }
const ShaderDef& uiShader() { return *findShader("ui"); }

std::string_view shaderPreamble(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

}  // namespace engine
