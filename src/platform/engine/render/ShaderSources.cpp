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
uniform vec4 _TexTiling;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;
out float vReceiveShadows;
out vec4 vClipPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vUv = aUv;
    if (_TexTiling.x > 0.0) {
        // Repeats by the object's size, not its mesh: every wall of every
        // building gets windows of one size, floors counted from its base.
        vec3 scale = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
        vec3 p = aPosition * scale;
        vec3 a = abs(aNormal);
        if (a.y >= a.x && a.y >= a.z) vUv = p.xz / _TexTiling.z;
        else vUv = vec2((a.x > a.z ? p.z : p.x) / _TexTiling.x + 0.5, (p.y + 0.5 * scale.y) / _TexTiling.y);
    }
    vColor = aColor;
    vShadowPosition = uShadowMatrix * world;
    vReceiveShadows = aNormal0.w;
    gl_Position = uViewProjection * world;
    vClipPosition = gl_Position;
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
in vec4 vClipPosition;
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

// Linear up to the knee, then a soft shoulder towards white: bright lights
// and glows keep their hue instead of clipping flat.
vec3 toneMap(vec3 c) {
    const float knee = 0.8;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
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
        // Projective: where this point lands on the drawing camera's picture,
        // which is where the mirrored camera drew what it reflects.
        vec2 screen = vClipPosition.xy / vClipPosition.w * 0.5 + 0.5;
        vec3 reflection = texture(_ReflectionTex, screen).rgb;
        color = mix(color, reflection, _Reflectivity);
    }
    fragColor = vec4(toneMap(applyFog(color)), albedo.a);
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
uniform vec4 _SunDirection;
uniform vec4 _SunColor;
uniform sampler2D _CloudTex;
uniform vec4 _CloudColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, smoothstep(0.0, 0.3, d.y))
                        : mix(_HorizonColor.rgb, _GroundColor.rgb, smoothstep(0.0, 0.05, -d.y));
    if (d.y > 0.0 && _CloudColor.a > 0.0) {
        // A flat layer of cloud overhead, thinning towards the horizon.
        vec2 at = d.xz / (d.y + 0.08) * 0.16;
        float cover = texture(_CloudTex, at).a * smoothstep(0.0, 0.12, d.y) * _CloudColor.a;
        c = mix(c, _CloudColor.rgb, cover);
    }
    if (dot(_SunDirection.xyz, _SunDirection.xyz) > 0.0) {
        float s = max(dot(d, normalize(_SunDirection.xyz)), 0.0);
        c += _SunColor.rgb * (smoothstep(0.9994, 0.9997, s) * 2.0 + pow(s, 24.0) * 0.35);
    }
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// One camera-facing square per instance: its centre and size, its colour.
constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    vColor = aColor;
    vec2 offset = (corner - 0.5) * aCentreSize.w;
    vec3 p = aCentreSize.xyz + uCameraRight * offset.x + uCameraUp * offset.y;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

constexpr std::string_view kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// Edge smoothing over the whole picture: a full-screen triangle that reads
// the picture at its own pixel and the corners between pixels (each one
// average of four), leaves flat areas as they are and blends across edges
// along their direction.
constexpr std::string_view kEdgeVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr std::string_view kEdgeFragment = R"(
uniform sampler2D uTexture;
uniform vec2 uViewportSize;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 texel = 1.0 / uViewportSize;
    vec2 uv = gl_FragCoord.xy * texel;
    vec4 centre = texture(uTexture, uv);
    // Two opposite corners cover all eight neighbours; most of the picture
    // is flat and stops here, after three reads.
    float nw = luma(texture(uTexture, uv + vec2(-0.5, 0.5) * texel).rgb);
    float se = luma(texture(uTexture, uv + vec2(0.5, -0.5) * texel).rgb);
    float m = luma(centre.rgb);
    float threshold = max(0.05, max(m, max(nw, se)) * 0.125);
    if (max(m, max(nw, se)) - min(m, min(nw, se)) < threshold) {
        fragColor = centre;
        return;
    }
    float ne = luma(texture(uTexture, uv + vec2(0.5, 0.5) * texel).rgb);
    float sw = luma(texture(uTexture, uv + vec2(-0.5, -0.5) * texel).rgb);
    float low = min(m, min(min(nw, ne), min(sw, se)));
    float high = max(m, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * texel;
    vec3 a = 0.5 * (texture(uTexture, uv - dir / 6.0).rgb + texture(uTexture, uv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uTexture, uv - dir * 0.5).rgb + texture(uTexture, uv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4(lb < low || lb > high ? a : b, centre.a);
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

// _TexTiling: world units per repeat of _MainTex across walls (x), up them
// (y) and on upward faces (z); x = 0 keeps the mesh's own coordinates.
constexpr ShaderProperty kLitProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
    {"_EmissionColor", PropertyKind::Color, {0, 0, 0, 0}},
    {"_TexTiling", PropertyKind::Color, {0, 0, 0, 0}},
};
constexpr ShaderProperty kReflectiveProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
    {"_EmissionColor", PropertyKind::Color, {0, 0, 0, 0}},
    {"_TexTiling", PropertyKind::Color, {0, 0, 0, 0}},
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
    {"_SunDirection", PropertyKind::Color, {0, 0, 0, 0}},  // towards the sun; 0: no sun drawn
    {"_SunColor", PropertyKind::Color, {1.0f, 0.95f, 0.8f, 1}},
    {"_CloudTex", PropertyKind::Texture, {0, 0, 0, 0}},
    {"_CloudColor", PropertyKind::Color, {1, 1, 1, 0}},  // alpha: how much cloud shows
};

constexpr std::array kShaders = {
    ShaderDef{"lit", kLitVertex, kLitFragment, kLitProperties, true},
    ShaderDef{"reflective", kLitVertex, kLitFragment, kReflectiveProperties, true},
    ShaderDef{"unlit", kLitVertex, kUnlitFragment, kUnlitProperties, true},
    ShaderDef{"skybox", kSkyboxVertex, kSkyboxFragment, kSkyboxProperties, true},
    ShaderDef{"depth", kDepthVertex, kDepthFragment, {}, false},
    ShaderDef{"ui", kUiVertex, kUiFragment, {}, false},
    ShaderDef{"particle", kParticleVertex, kParticleFragment, {}, false},
    ShaderDef{"edges", kEdgeVertex, kEdgeFragment, {}, false},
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
const ShaderDef& particleShader() { return *findShader("particle"); }
const ShaderDef& edgeShader() { return *findShader("edges"); }

std::string_view shaderPreamble(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

}  // namespace engine
