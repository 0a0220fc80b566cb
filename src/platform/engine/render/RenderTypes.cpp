#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Skybox.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void FieldTraits<LightShadows>::read(LightShadows& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "none") out = LightShadows::None;
    else if (name == "hard") out = LightShadows::Hard;
    else if (name == "soft") out = LightShadows::Soft;
    else ctx.fail("expected one of none, hard, soft");
}

Json FieldTraits<LightShadows>::write(LightShadows value) {
    switch (value) {
        case LightShadows::None: return "none";
        case LightShadows::Hard: return "hard";
        case LightShadows::Soft: return "soft";
    }
    return static_cast<int>(value);
}

void FieldTraits<PrimitiveMesh>::read(PrimitiveMesh& out, const Json& v, FieldContext& ctx) {
    const auto mesh = v.is_string() ? primitiveMeshNamed(v.get<std::string>()) : std::nullopt;
    if (!mesh) ctx.fail("expected one of box, sphere, capsule, cylinder, cone, plane");
    out = *mesh;
}

Json FieldTraits<PrimitiveMesh>::write(PrimitiveMesh value) { return std::string(nameOf(value)); }

void FieldTraits<CameraClear>::read(CameraClear& out, const Json& v, FieldContext& ctx) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "skybox") out = CameraClear::Skybox;
    else if (name == "color") out = CameraClear::Color;
    else if (name == "depth") out = CameraClear::Depth;
    else if (name == "nothing") out = CameraClear::Nothing;
    else ctx.fail("expected one of skybox, color, depth, nothing");
}

Json FieldTraits<CameraClear>::write(CameraClear value) {
    switch (value) {
        case CameraClear::Skybox: return "skybox";
        case CameraClear::Color: return "color";
        case CameraClear::Depth: return "depth";
        case CameraClear::Nothing: return "nothing";
    }
    return static_cast<int>(value);
}

void registerRenderTypes(TypeRegistry& types) {
    types.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
    types.add<Camera>("Camera")
        .field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth);
    types.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    types.add<Skybox>("Skybox").field("material", &Skybox::material);
    types.add<ParticleSystem>("ParticleSystem")
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("radius", &ParticleSystem::radius)
        .field("velocity", &ParticleSystem::velocity)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("swirl", &ParticleSystem::swirl)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeSpread", &ParticleSystem::lifetimeSpread)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("additive", &ParticleSystem::additive)
        .field("texture", &ParticleSystem::texture);
}

}  // namespace engine
