/*
 * Holds the GLSL text of the built-in shaders and chooses which parts of it get compiled. Each
 * entry of kShaders joins a vertex and a fragment source with its material properties and the
 * features its text understands. A requested ShaderFeatures goes through limitedTo() with that
 * mask and then defines(), whose macros switch the #if blocks on or off; key() packs the same
 * choices into a number. A complete source is the preamble, the defines, the library (vertex stage
 * only) and the body, in that order. The tables are constant and live as long as the program, so
 * references and pointers to their entries stay valid.
 */
#include "engine/render/ShaderSources.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Compiled into every vertex stage ahead of its own source; the defines
// keep out what a shader does not use.
constexpr std::string_view kVertexLibrary = R"(
#if SKINNED
// Four joints and weights per vertex; each joint's matrix as three rows
// of an affine transform (64 joints in 192 vectors, inside what GL ES
// 3.0 guarantees a vertex shader). The rows blend before they transform.
layout(location = 11) in vec4 aJoints;
layout(location = 12) in vec4 aWeights;
uniform vec4 uJoints[192];
void skinRows(out vec4 r0, out vec4 r1, out vec4 r2) {
    ivec4 j = ivec4(aJoints) * 3;
    r0 = uJoints[j.x] * aWeights.x + uJoints[j.y] * aWeights.y + uJoints[j.z] * aWeights.z + uJoints[j.w] * aWeights.w;
    r1 = uJoints[j.x + 1] * aWeights.x + uJoints[j.y + 1] * aWeights.y + uJoints[j.z + 1] * aWeights.z +
         uJoints[j.w + 1] * aWeights.w;
    r2 = uJoints[j.x + 2] * aWeights.x + uJoints[j.y + 2] * aWeights.y + uJoints[j.z + 2] * aWeights.z +
         uJoints[j.w + 2] * aWeights.w;
}
#endif
)";

// Attributes 3..10 are per instance: the model matrix, the normal matrix
// (w of its first column: receives shadows; of its second: how white the
// renderer flashes) and the renderer's colour.
// Written for a software rasterizer, which pays for every output of the
// vertex stage in each triangle's setup and each pixel, and runs both sides
// of a branch: each feature is compiled in only where a draw needs it (the
// defines come from ShaderFeatures), and the diffuse light, linear across a
// face, is reckoned at the vertices.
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
uniform vec4 _Color;
// One value for the whole instance (or, coloured per vertex, for the
// whole triangle: a triangle is of one material): never interpolated.
flat out vec4 vAlbedo;
#if VERTEX_COLOR
layout(location = 13) in vec4 aVertexColor;
layout(location = 14) in vec3 aVertexEmission;
flat out vec3 vEmission;
#endif
#if TEXTURE
out vec2 vUv;
#endif
#if TILING
uniform vec4 _TexTiling;
#endif
#if LIGHTS > 0
uniform vec3 uAmbient;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
// Ambient and the lights no shadow falls from.
out vec3 vLight;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadowPosition;
// How squarely the surface faces the shadow-casting light.
out float vSunFacing;
#endif
#if FOG
uniform vec3 uCameraPosition;
out vec3 vFromCamera;
#endif
#if FLASH
flat out float vFlash;
#endif
void main() {
#if SKINNED
    vec4 r0, r1, r2;
    skinRows(r0, r1, r2);
    vec4 rest = vec4(aPosition, 1.0);
    vec3 position = vec3(dot(r0, rest), dot(r1, rest), dot(r2, rest));
    vec3 normal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
#else
    vec3 position = aPosition;
    vec3 normal = aNormal;
#endif
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(position, 1.0);
    vAlbedo = _Color * aColor;
#if VERTEX_COLOR
    vAlbedo *= aVertexColor;
    vEmission = aVertexEmission;
#endif
#if TILING
    // Repeats by the object's size, not its mesh: every wall of every
    // building gets windows of one size, floors counted from its base.
    vec3 scale = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
    vec3 p = position * scale;
    vec3 a = abs(normal);
    if (a.y >= a.x && a.y >= a.z) vUv = p.xz / _TexTiling.z;
    else vUv = vec2((a.x > a.z ? p.z : p.x) / _TexTiling.x + 0.5, (p.y + 0.5 * scale.y) / _TexTiling.y);
#elif TEXTURE
    vUv = aUv;
#endif
#if LIGHTS > 0
    vec3 n = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * normal);
    vec3 light = uAmbient;
#if SHADOWS
    vSunFacing = max(dot(n, uLightDirection[0]), 0.0);
    for (int i = 1; i < LIGHTS; ++i)
#else
    for (int i = 0; i < LIGHTS; ++i)
#endif
        light += uLightColor[i] * max(dot(n, uLightDirection[i]), 0.0);
    vLight = light;
#endif
#if SHADOWS
    // The light's projection is orthographic: no divide. Objects that
    // receive no shadow look outside the map, which is lit.
    vShadowPosition = aNormal0.w > 0.0 ? (uShadowMatrix * world).xyz : vec3(-1.0);
#endif
#if FOG
    vFromCamera = world.xyz - uCameraPosition;
#endif
#if FLASH
    vFlash = aNormal1.w;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lambert lighting from up to four directional lights (the first may cast
// a shadow), ambient, emission, fog and, for "reflective", the reflection
// texture read where this pixel is on the drawing camera's picture.
constexpr std::string_view kLitFragment = R"(
flat in vec4 vAlbedo;
#if VERTEX_COLOR
flat in vec3 vEmission;
#endif
#if TEXTURE
in vec2 vUv;
uniform sampler2D _MainTex;
#endif
#if LIGHTS > 0
in vec3 vLight;
#else
uniform vec3 uAmbient;
#endif
#if SHADOWS
in vec3 vShadowPosition;
in float vSunFacing;
uniform vec3 uLightColor[4];
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#if FOG
in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
#endif
#if REFLECTION
uniform vec2 uViewportSize;
uniform sampler2D _ReflectionTex;
uniform float _Reflectivity;
#endif
uniform vec4 _EmissionColor;
#if FADE
uniform float _Fade;
#endif
#if FLASH
flat in float vFlash;
#endif
layout(location = 0) out vec4 fragColor;

#if SHADOWS
float shadowFactor() {
    vec3 p = vShadowPosition;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One linear-filtered compare: the sampler blends the four nearest
    // texels' results, the same 2x2 softening at a quarter of the lookups.
    return mix(1.0, texture(uShadowMap, p), uShadowStrength);
}
#endif

#if FOG
vec3 applyFog(vec3 color) {
    float d = length(vFromCamera);
#if FOG == 1
    float f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
#elif FOG == 2
    float f = exp(-uFogParams.z * d);
#else
    float e = uFogParams.z * d;
    float f = exp(-e * e);
#endif
    return mix(uFogColor, color, f);
}
#endif

// Linear up to the knee, then a soft shoulder towards white: bright lights
// and glows keep their hue instead of clipping flat.
vec3 toneMap(vec3 c) {
    const float knee = 0.8;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

void main() {
#if FADE
    // A 4x4 ordered pattern keeps _Fade of the pixels: faded without
    // sorting or blending, the depth test as for any solid.
    const float order[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0,
                                      13.0, 5.0);
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    if ((order[cell.y * 4 + cell.x] + 0.5) / 16.0 > _Fade) discard;
#endif
    vec4 albedo = vAlbedo;
#if TEXTURE
    albedo *= texture(_MainTex, vUv);
#endif
#if LIGHTS > 0
    vec3 light = vLight;
#else
    vec3 light = uAmbient;
#endif
#if SHADOWS
    light += uLightColor[0] * (vSunFacing * shadowFactor());
#endif
    vec3 color = albedo.rgb * light + _EmissionColor.rgb;
#if VERTEX_COLOR
    color += vEmission;
#endif
#if REFLECTION
    // Projective: where this point lands on the drawing camera's picture,
    // which is where the mirrored camera drew what it reflects.
    vec3 reflection = texture(_ReflectionTex, gl_FragCoord.xy / uViewportSize).rgb;
    color = mix(color, reflection, _Reflectivity);
#endif
#if FOG
    color = applyFog(color);
#endif
#if FLASH
    // A hit: the whole body white for its frame, whatever the light.
    fragColor = vec4(mix(toneMap(color), vec3(1.0), vFlash), albedo.a);
#else
    fragColor = vec4(toneMap(color), albedo.a);
#endif
}
)";

// Runs behind kLitVertex, so its inputs must match that stage's outputs in name, type and the flat
// qualifier, under the same #if conditions. "unlit" does not list Lights, so the vertex stage
// skips the lighting too. There is no tone mapping here: colours reach the target as they are.
// With linear fog from 10 to 50, a point 30 away has f = (50 - 30) / 40 = 0.5, half its own colour
// and half fog; the max() avoids a division by zero when both distances are equal. Fog leaves
// alpha alone.
constexpr std::string_view kUnlitFragment = R"(
flat in vec4 vAlbedo;
#if TEXTURE
in vec2 vUv;
uniform sampler2D _MainTex;
#endif
#if FOG
in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = vAlbedo;
#if TEXTURE
    color *= texture(_MainTex, vUv);
#endif
#if FOG
    float d = length(vFromCamera);
#if FOG == 1
    float f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
#else
    float f = exp(-uFogParams.z * d);
#endif
    color.rgb = mix(uFogColor, color.rgb, f);
#endif
    fragColor = color;
}
)";

// Repeats the position steps of kLitVertex (skinning, model matrix, view-projection) and uses the
// same attribute locations. A change to how positions are reckoned there has to be made here as
// well, or the depth drawn no longer fits the visible shape. Each blended joint row is dotted with
// the position extended by w = 1, which adds the row's last number as a shift: the row (1, 0, 0,
// 5) takes x = 2 to 7. Normals, colours and texture coordinates are left out because depth needs
// none of them.
constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
#if SKINNED
    vec4 r0, r1, r2;
    skinRows(r0, r1, r2);
    vec4 rest = vec4(aPosition, 1.0);
    vec3 position = vec3(dot(r0, rest), dot(r1, rest), dot(r2, rest));
#else
    vec3 position = aPosition;
#endif
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(position, 1.0);
}
)";

// Empty because the depth is written by the fixed part of the pipeline, without any help from the
// shader. The stage must still exist, with a main(), since build() compiles both stages and GL ES
// cannot link a program without a fragment shader. Nothing is discarded here, so a triangle covers
// all its pixels.
constexpr std::string_view kDepthFragment = R"(
void main() {}
)";

// A triangle over the whole view at the far plane; the direction through
// each pixel picks the gradient.
constexpr std::string_view kSkyboxVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
#if SUN
uniform vec4 _SunDirection;
flat out vec3 vSun;
#endif
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - uCameraPosition;
#if SUN
    vSun = normalize(_SunDirection.xyz);
#endif
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// CLOUDS: _CloudColor.a > 0; SUN: _SunDirection is not zero.
constexpr std::string_view kSkyboxFragment = R"(
in vec3 vDirection;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
#if SUN
flat in vec3 vSun;
uniform vec4 _SunColor;
#endif
#if CLOUDS
uniform sampler2D _CloudTex;
uniform vec4 _CloudColor;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, smoothstep(0.0, 0.3, d.y))
                        : mix(_HorizonColor.rgb, _GroundColor.rgb, smoothstep(0.0, 0.05, -d.y));
#if CLOUDS
    if (d.y > 0.0) {
        // A flat layer of cloud overhead, thinning towards the horizon.
        vec2 at = d.xz / (d.y + 0.08) * 0.16;
        float cover = texture(_CloudTex, at).a * smoothstep(0.0, 0.12, d.y) * _CloudColor.a;
        c = mix(c, _CloudColor.rgb, cover);
    }
#endif
#if SUN
    float s = max(dot(d, vSun), 0.0);
    // s to the 24th by squaring: pow() is a log and an exp per pixel.
    float s3 = s * s * s;
    float s12 = (s3 * s3) * (s3 * s3);
    c += _SunColor.rgb * (smoothstep(0.9994, 0.9997, s) * 2.0 + s12 * s12 * 0.35);
#endif
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// One square per instance: its centre and size, its colour, its motion.
// uParticleFacing (ParticleFacing): 0 faces the camera; 1 faces it drawn
// out along the motion as seen, uParticleStretch seconds of it behind the
// head; 2 lies flat on the ground (world XZ).
constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aVelocity;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform int uParticleFacing;
uniform float uParticleStretch;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    vColor = aColor;
    float size = aCentreSize.w;
    vec2 offset = (corner - 0.5) * size;
    vec3 p = aCentreSize.xyz + uCameraRight * offset.x + uCameraUp * offset.y;
    if (uParticleFacing == 2) {
        p = aCentreSize.xyz + vec3(offset.x, 0.0, offset.y);
    } else if (uParticleFacing == 1) {
        vec3 seen = uCameraRight * dot(aVelocity.xyz, uCameraRight) + uCameraUp * dot(aVelocity.xyz, uCameraUp);
        float speed = length(seen);
        vec3 along = speed > 0.0001 ? seen / speed : uCameraUp;
        vec3 side = cross(along, normalize(cross(uCameraRight, uCameraUp)));
        float back = 0.5 * size + speed * uParticleStretch;
        p = aCentreSize.xyz + side * offset.x + along * mix(-back, 0.5 * size, corner.y);
    }
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The tint is the same at all four corners, being per instance, so interpolating it changes
// nothing. The limit lies just above one step of an 8-bit alpha: 1/255 = 0.0039 is dropped, 2/255
// = 0.0078 is kept. Discarded pixels cost no blending and leave the depth buffer untouched.
// uTexture is read from unit 0, where ShaderProgram::build points it.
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

// uViewportSize must be the size of the texture read, and the texture must be filtered linearly,
// or the half-texel reads would not average four pixels. The contrast needed is an eighth of the
// brightest sample but at least 0.05: at 0.8 it is 0.1. Take a bright row above a dark one (nw =
// ne = 1, sw = se = 0): dir is (-2, 0), along the edge; divided by reduce = 0.0625 it is -32,
// clamped to -8 texels. Then a reads 1.33 texels to either side and b adds reads at 4. If b's
// brightness leaves the range seen nearby, its far reads hit something else, and a is used.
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
#if FILL
out vec2 vLocal;
#endif
#if TEXTURE
out vec2 vUv;
#endif
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
#if FILL
    vLocal = corner;
#endif
#if TEXTURE
    vUv = uUvRect.xy + corner * uUvRect.zw;
#endif
    vec2 p = uRect.xy + corner * uRect.zw;
    gl_Position = vec4(p / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// FILL: 0 whole, 1 a strip (the points where dot(local, uFillShape.xy) +
// uFillShape.z is at most the amount), 2 a slice (those whose angle around
// uFillShape.xy from the angle uFillShape.z, turning the way of
// uFillShape.w's sign, is at most the amount of |uFillShape.w|).
// Without TEXTURE, plain colour. HALO: a label's texture holds the coverage
// of its glyphs (r), their outline (g) and their drop shadow (b), painted
// back to front in the shadow's, the outline's and the text's colours.
constexpr std::string_view kUiFragment = R"(
#if FILL
in vec2 vLocal;
uniform float uFillAmount;
uniform vec4 uFillShape;
#endif
#if TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if HALO
uniform vec4 uOutlineColor;
uniform vec4 uShadowColor;
vec4 over(vec4 top, vec4 under) {
    float a = top.a + under.a * (1.0 - top.a);
    vec3 rgb = top.rgb * top.a + under.rgb * under.a * (1.0 - top.a);
    return vec4(a > 0.0 ? rgb / a : vec3(0.0), a);
}
#endif
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
#if FILL == 1
    if (dot(vLocal, uFillShape.xy) + uFillShape.z > uFillAmount) discard;
#elif FILL == 2
    vec2 d = vLocal - uFillShape.xy;
    float turned = (atan(d.y, d.x) - uFillShape.z) * sign(uFillShape.w);
    if (mod(turned, 6.2831853) > uFillAmount * abs(uFillShape.w)) discard;
#endif
#if HALO
    vec4 cover = texture(uTexture, vUv);
    vec4 c = vec4(uShadowColor.rgb, uShadowColor.a * cover.b);
    c = over(vec4(uOutlineColor.rgb, uOutlineColor.a * cover.g), c);
    c = over(vec4(uColor.rgb, cover.r), c);
    fragColor = vec4(c.rgb, c.a * uColor.a);
#elif TEXTURE
    fragColor = texture(uTexture, vUv) * uColor;
#else
    fragColor = uColor;
#endif
}
)";

// _TexTiling: world units per repeat of _MainTex across walls (x), up them
// (y) and on upward faces (z); x = 0 keeps the mesh's own coordinates.
constexpr ShaderProperty kLitProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
    {"_EmissionColor", PropertyKind::Color, {0, 0, 0, 0}},
    {"_TexTiling", PropertyKind::Color, {0, 0, 0, 0}},
    {"_Fade", PropertyKind::Float, {1, 0, 0, 0}},
};
// The index of a property differs from shader to shader: _Fade is 6 here but 4 in kLitProperties,
// so an index found for one must not be used with the other. The order of the texture entries also
// decides their units. The default of _Fade must be 1: the highest step of the pattern, 15.5 / 16
// = 0.97, then stays below it and no pixel is dropped, while 0 would drop them all. A
// _Reflectivity of 0.5 mixes lit colour and reflection evenly.
constexpr ShaderProperty kReflectiveProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
    {"_EmissionColor", PropertyKind::Color, {0, 0, 0, 0}},
    {"_TexTiling", PropertyKind::Color, {0, 0, 0, 0}},
    {"_ReflectionTex", PropertyKind::Texture, {0, 0, 0, 0}},
    {"_Reflectivity", PropertyKind::Float, {0.5f, 0, 0, 0}},
    {"_Fade", PropertyKind::Float, {1, 0, 0, 0}},
};
// A white _Color leaves the instance's colour as it is, since the vertex stage multiplies the two.
// There is no emission entry because kUnlitFragment declares no such uniform.
constexpr ShaderProperty kUnlitProperties[] = {
    {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
    {"_MainTex", PropertyKind::Texture, {1, 1, 1, 1}},
};
// With these defaults the sky is a plain gradient. Cloud alpha 0 makes the cover 0, so leaving
// CLOUDS out gives the same picture without the texture read. A zero _SunDirection must go with
// SUN left out, because normalizing a zero vector has no defined result. _CloudTex is the only
// texture and so takes unit 1.
constexpr ShaderProperty kSkyboxProperties[] = {
    {"_SkyColor", PropertyKind::Color, {0.32f, 0.56f, 0.90f, 1}},
    {"_HorizonColor", PropertyKind::Color, {0.78f, 0.86f, 0.93f, 1}},
    {"_GroundColor", PropertyKind::Color, {0.36f, 0.34f, 0.31f, 1}},
    {"_SunDirection", PropertyKind::Color, {0, 0, 0, 0}},  // towards the sun; 0: no sun drawn
    {"_SunColor", PropertyKind::Color, {1.0f, 0.95f, 0.8f, 1}},
    {"_CloudTex", PropertyKind::Texture, {0, 0, 0, 0}},
    {"_CloudColor", PropertyKind::Color, {1, 1, 1, 0}},  // alpha: how much cloud shows
};

// The kinds that kLitVertex and kLitFragment test for. Reflection is absent, so "lit" always
// compiles with REFLECTION 0 and never declares _ReflectionTex; "reflective" adds that one bit and
// otherwise shares both sources. A new #if feature in the lit sources needs its bit here, or
// limitedTo() switches it off again.
constexpr std::uint32_t kLitFeatures = ShaderFeatures::Texture | ShaderFeatures::Tiling | ShaderFeatures::Lights |
                                       ShaderFeatures::Shadows | ShaderFeatures::Fog | ShaderFeatures::Skinned |
                                       ShaderFeatures::VertexColor | ShaderFeatures::Fade | ShaderFeatures::Flash;

// Names are the keys for findShader() and should be unique, as the first match wins. "depth",
// "ui", "particle" and "edges" must stay in the table, because the accessors at the end of the
// file dereference the result without a test. Three entries share kLitVertex, so an edit there has
// to suit all of them. Entries with {} for properties take their inputs only from the renderer's
// own uniforms.
constexpr std::array kShaders = {
    ShaderDef{"lit", kLitVertex, kLitFragment, kLitProperties, true, kLitFeatures},
    ShaderDef{"reflective", kLitVertex, kLitFragment, kReflectiveProperties, true,
              kLitFeatures | ShaderFeatures::Reflection},
    ShaderDef{"unlit", kLitVertex, kUnlitFragment, kUnlitProperties, true,
              ShaderFeatures::Texture | ShaderFeatures::Tiling | ShaderFeatures::Fog | ShaderFeatures::Skinned},
    ShaderDef{"skybox", kSkyboxVertex, kSkyboxFragment, kSkyboxProperties, true,
              ShaderFeatures::Clouds | ShaderFeatures::Sun},
    ShaderDef{"depth", kDepthVertex, kDepthFragment, {}, false, ShaderFeatures::Skinned},
    ShaderDef{"ui", kUiVertex, kUiFragment, {}, false,
              ShaderFeatures::Texture | ShaderFeatures::Fill | ShaderFeatures::Halo},
    ShaderDef{"particle", kParticleVertex, kParticleFragment, {}, false},
    ShaderDef{"edges", kEdgeVertex, kEdgeFragment, {}, false},
};

}  // namespace

// Each switch on and each number at the top of its range in limitedTo(). It is the default
// argument of ShaderProgram::build, which then cuts it down to the shader: for "depth" only
// SKINNED remains. The numbered features are alternatives rather than sums, so this picks fog mode
// 3 and fill mode 2 and does not include the lower modes. A new feature has to be entered here and
// in limitedTo(), key() and defines().
ShaderFeatures ShaderFeatures::all() {
    ShaderFeatures f;
    f.texture = f.tiling = f.shadows = f.reflection = f.clouds = f.sun = f.skinned = f.vertexColor = f.fade = true;
    f.flash = f.halo = true;
    f.lights = 4;
    f.fogMode = 3;
    f.fill = 2;
    return f;
}

// Keeps what was both requested and listed in the mask, and makes the remaining features fit each
// other. The order matters: tiling and halo look at the already limited f.texture, and shadows at
// the already limited f.lights, so a feature also falls away when the one it rests on was removed
// by the mask.
ShaderFeatures ShaderFeatures::limitedTo(std::uint32_t kinds) const {
    ShaderFeatures f;
    f.texture = texture && (kinds & Texture);
    // TILING writes vUv, which the vertex stage declares only under TEXTURE, so tiling alone would
    // not compile.
    f.tiling = tiling && f.texture && (kinds & Tiling);
    // The light uniforms are arrays of four and the shader loops up to LIGHTS, so a larger number
    // would read past their end: 9 becomes 4, and -1 becomes 0.
    f.lights = (kinds & Lights) ? std::clamp(lights, 0, 4) : 0;
    // The vertex stage reckons vSunFacing inside its LIGHTS block. Without a light, the fragment
    // stage would multiply by a value nobody wrote.
    f.shadows = shadows && f.lights > 0 && (kinds & Shadows);
    // 0 compiles the fog out along with its varying; 1 is linear between two distances, and the
    // higher modes use the density in uFogParams.z.
    f.fogMode = (kinds & Fog) ? std::clamp(fogMode, 0, 3) : 0;
    f.reflection = reflection && (kinds & Reflection);
    f.clouds = clouds && (kinds & Clouds);
    f.sun = sun && (kinds & Sun);
    // The modes exclude each other: 0 draws the whole quad, 1 cuts it along a line, 2 by an angle.
    f.fill = (kinds & Fill) ? std::clamp(fill, 0, 2) : 0;
    f.skinned = skinned && (kinds & Skinned);
    f.vertexColor = vertexColor && (kinds & VertexColor);
    f.fade = fade && (kinds & Fade);
    f.flash = flash && (kinds & Flash);
    // HALO reads its three coverages from uTexture at vUv, both of which are declared only under
    // TEXTURE.
    f.halo = halo && f.texture && (kinds & Halo);
    return f;
}

// Packs the features into one number, so that equal sets give equal keys. Nothing is limited to a
// shader here: two requests that limitedTo() would make the same still differ, so take the key of
// the limited set when variants are to be shared. For 4 lights, fog mode 1 and skinning, the part
// from bit 8 up is 4 << 8 (1024) + 1 << 11 (2048) + 1 << 15 (32768) = 35840.
std::uint32_t ShaderFeatures::key() const {
    // Each number is clamped to the width of its field, so that it cannot spill into the next:
    // lights have three bits (8 to 10), fog two (11 and 12), fill two (13 and 14). From bit 15 on
    // there is one bit for each switch. A wider range for any number means moving the fields above
    // it.
    return (texture ? Texture : 0u) | (tiling ? Tiling : 0u) | (shadows ? Shadows : 0u) |
           (reflection ? Reflection : 0u) | (clouds ? Clouds : 0u) | (sun ? Sun : 0u) |
           static_cast<std::uint32_t>(std::clamp(lights, 0, 7)) << 8 |
           static_cast<std::uint32_t>(std::clamp(fogMode, 0, 3)) << 11 |
           static_cast<std::uint32_t>(std::clamp(fill, 0, 3)) << 13 | (skinned ? 1u : 0u) << 15 |
           (vertexColor ? 1u : 0u) << 16 | (fade ? 1u : 0u) << 17 | (flash ? 1u : 0u) << 18 |
           (halo ? 1u : 0u) << 19;
}

// Writes a line for every feature, also for those that are off, because GLSL ES rejects an #if on
// a name that was never defined. The numbers go out as they are, so limitedTo() has to come first,
// as it does in ShaderProgram::build; otherwise LIGHTS could exceed the arrays in the shader.
std::string ShaderFeatures::defines() const {
    // A switch arrives as 0 or 1, a count or mode as itself: ("FOG", 2) gives "#define FOG 2". The
    // newline is needed because a directive runs to the end of its line, and the pieces are joined
    // with nothing between them.
    auto line = [](std::string_view name, int value) {
        return "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    };
    return line("TEXTURE", texture) + line("TILING", tiling) + line("LIGHTS", lights) + line("SHADOWS", shadows) +
           line("FOG", fogMode) + line("REFLECTION", reflection) + line("CLOUDS", clouds) + line("SUN", sun) +
           line("FILL", fill) + line("SKINNED", skinned) + line("VERTEX_COLOR", vertexColor) + line("FADE", fade) +
           line("FLASH", flash) + line("HALO", halo);
}

// The result is the index that ShaderProgram::propertyLocation() and textureUnit() take. In
// "reflective", "_ReflectionTex" gives 4, and textureUnit(4) is 2. The name must match exactly,
// underscore and case included.
int ShaderDef::propertyIndex(std::string_view property) const {
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == property) return static_cast<int>(i);
    // ShaderProgram::build relies on the negative value to tell the renderer's own samplers from
    // those of the material.
    return -1;
}

// A view of the static table, with nothing copied; its order is that of kShaders.
std::span<const ShaderDef> shaderDefs() { return kShaders; }

// A linear search over the few entries. The pointer leads into kShaders, so it may be kept, as
// ShaderProgram does with its def_. An unknown name gives nullptr, which a caller passing names
// from outside has to test for.
const ShaderDef* findShader(std::string_view name) {
    // Must loop by reference: the address of a copy would be invalid after the return.
    for (const ShaderDef& def : kShaders)
        if (def.name == name) return &def;
    return nullptr;
}

// This and the three accessors below dereference without a test, which holds as long as kShaders
// has an entry of exactly that name. Each call searches the table again.
const ShaderDef& depthShader() { return *findShader("depth"); }
const ShaderDef& uiShader() { return *findShader("ui"); }
const ShaderDef& particleShader() { return *findShader("particle"); }
// The key is the plural "edges", unlike the name of the function.
const ShaderDef& edgeShader() { return *findShader("edges"); }

// Goes to the vertex stage only and has to follow the defines, since its whole text stands inside
// #if SKINNED and vanishes when that is 0. It occupies attribute locations 11 and 12, which no
// vertex source may use for something else.
std::string_view vertexShaderLibrary() { return kVertexLibrary; }

// Must be the very first piece of a source, because #version may be preceded only by blanks and
// comments. The versions match the contexts SdlWindowContext::create asks for, ES 3.0 or 3.3 core,
// and have to change together with them. GL ES gives fragment shaders no default precision for
// float, nor any stage one for sampler2DShadow, so without those lines the ES sources that use
// them would not compile; desktop GL needs none.
std::string_view shaderPreamble(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

}  // namespace engine
