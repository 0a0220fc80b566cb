/*
 * Renders a planar reflection for one surface, on demand. A hook on the surface's renderer calls
 * OnWillRenderObject with the camera about to draw; that method finds the visible part, fetches or
 * builds the texture and a reflection camera, mirrors the view and renders. The texture is shared
 * by the cameras that see the mirror, while each of them gets its own reflection camera. Disabling
 * removes the hook and frees both, and the next render after enabling builds them again.
 */
#include "fx/MagicMirror.h"

#include <string>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Skybox.h"

namespace fx {

bool MagicMirror::s_InsideRendering = false;

void MagicMirror::onEnable() { hookRenderer(); }

// A renderer added after the mirror is picked up here.
void MagicMirror::start() { hookRenderer(); }

// Called from both onEnable and start, so it must be repeatable: it leaves a hook that already
// sits on this renderer alone, and takes the hook off a former renderer before adding a new one.
// Otherwise one draw could render the reflection twice.
void MagicMirror::hookRenderer() {
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer || hooked_.get() == renderer) return;
    if (auto* old = hooked_.get()) old->willRenderObject.remove(hookId_);
    hooked_ = renderer;
    hookId_ = renderer->willRenderObject.add(*this, [this](engine::Camera& cam) { OnWillRenderObject(cam); });
}

void MagicMirror::onDisable() {
    if (auto* renderer = hooked_.get()) renderer->willRenderObject.remove(hookId_);
    // Must be cleared, or hookRenderer would take the renderer as still hooked on the next enable
    // and add nothing.
    hooked_ = nullptr;
    cleanUp();
}

void MagicMirror::OnWillRenderObject(engine::Camera& cam) {
    auto* renderer = getComponent<engine::MeshRenderer>();
    auto* system = world().system<engine::RenderSystem>();
    if (!enabled() || !renderer || !renderer->hasSharedMaterial() || !renderer->enabled() || !system) return;
    // The render below may reach a mirror surface and call this hook again; without this return
    // the renders would nest.
    if (s_InsideRendering) return;
    // The reflection is read only where the surface is on cam's picture:
    // the reflection camera draws that part alone, and nothing when the
    // surface is in view but off the picture.
    const std::optional<glm::vec4> shown = ShownRect(cam, *renderer);
    if (!shown) return;
    // No return lies between here and the reset at the end. One added there would leave the flag
    // set and stop the reflections of all mirrors.
    s_InsideRendering = true;

    // Both ways out of CreateMirrorObjects set this pointer, so it is dereferenced without a
    // check.
    engine::Camera* reflectionCamera = nullptr;
    CreateMirrorObjects(cam, reflectionCamera);
    engine::Camera& rc = *reflectionCamera;

    const glm::vec3 pos = transform().position();
    const glm::vec3 normal = transform().up();

    engine::RenderSettings& settings = system->settings();
    const int oldPixelLightCount = settings.pixelLightCount;
    if (m_DisablePixelLights) settings.pixelLightCount = 0;

    UpdateCameraModes(cam, &rc);

    // Plane as dot(normal, p) + d = 0, lifted along the normal by the offset. With the surface at
    // height 2, facing up, and an offset of 0.07, d is -2.07 and the plane lies at height 2.07.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const glm::vec4 reflectionPlane(normal, d);
    glm::mat4 reflection(0.0f);
    CalculateReflectionMatrix(reflection, reflectionPlane);
    const glm::vec3 oldpos = cam.transform().position();
    const glm::vec3 newpos = glm::vec3(reflection * glm::vec4(oldpos, 1.0f));
    // The order matters: the world is mirrored first and then seen through cam's own view.
    rc.setWorldToCameraMatrix(cam.worldToCameraMatrix() * reflection);

    // In the reflection camera's space, now that its matrix is set.
    const glm::vec4 clipPlane = CameraSpacePlane(rc, pos, normal, 1.0f);
    // Clipping along the mirror plane keeps things behind the surface from covering the
    // reflection.
    rc.setProjectionMatrix(cam.calculateObliqueMatrix(clipPlane));

    // Clears bit 4 whatever the field says: -1, all layers, becomes 0xFFFFFFEF.
    rc.cullingMask = m_ReflectLayers & ~(1 << kWaterLayer);
    // Assigned on each render, because CreateMirrorObjects may just have replaced the texture.
    rc.targetTexture = m_ReflectionTexture;
    rc.setScissorRect(*shown);

    // The mirrored matrix turns every face inside out.
    settings.invertCulling = true;
    rc.transform().setPosition(newpos);
    const glm::vec3 euler = cam.transform().eulerAngles();
    rc.transform().setEulerAngles({0.0f, euler.y, euler.z});
    rc.render();
    rc.transform().setPosition(oldpos);
    // These settings belong to the render system, not to this mirror, so culling and the light
    // count must be put back before cam goes on drawing.
    settings.invertCulling = false;

    const auto& material = renderer->resolveMaterial(system->materials());
    if (material && material->hasProperty("_ReflectionTex")) material->setTexture("_ReflectionTex", m_ReflectionTexture);

    if (m_DisablePixelLights) settings.pixelLightCount = oldPixelLightCount;
    s_InsideRendering = false;
}

void MagicMirror::CreateMirrorObjects(engine::Camera& currentCamera, engine::Camera*& reflectionCamera) {
    const int id = gameObject().instanceId();
    // Comparing with the size last built lets m_TextureSize change at run time: going from 256 to
    // 512 releases the old texture and makes a new one at the next reflection.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        if (m_ReflectionTexture) m_ReflectionTexture->release();
        m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, true);
        m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(id);
        m_OldReflectionTextureSize = m_TextureSize;
    }

    auto found = m_ReflectionCameras.find(&currentCamera);
    if (found != m_ReflectionCameras.end() && found->second.source.get() == &currentCamera) {
        // If the reflection camera has been destroyed meanwhile, control falls through and a new
        // one replaces the entry.
        if (engine::Camera* existing = found->second.camera.get()) {
            reflectionCamera = existing;
            return;
        }
    }
    engine::GameObject& object = world().createObject("Mirror Refl Camera id" + std::to_string(id) + " for " +
                                                      std::to_string(currentCamera.gameObject().instanceId()));
    auto& camera = object.addComponent<engine::Camera>();
    object.addComponent<engine::Skybox>();
    // Kept disabled, as it is to draw only when OnWillRenderObject calls render().
    camera.setEnabled(false);
    object.transform().setPosition(transform().position());
    object.transform().setRotation(transform().rotation());
    m_ReflectionCameras[&currentCamera] = ReflectionCamera{currentCamera, camera};
    reflectionCamera = &camera;
}

// Runs before each reflection, so changes to the source camera carry over to its lasting copy.
void MagicMirror::UpdateCameraModes(engine::Camera& src, engine::Camera* dest) {
    if (!dest) return;
    dest->clearFlags = src.clearFlags;
    dest->backgroundColor = src.backgroundColor;
    if (src.clearFlags == engine::CameraClear::Skybox) {
        auto* sky = src.getComponent<engine::Skybox>();
        auto* mysky = dest->getComponent<engine::Skybox>();
        auto* system = src.world().system<engine::RenderSystem>();
        // Null when the source has no enabled skybox; the copy is then switched off instead of
        // keeping the sky of an earlier render.
        std::shared_ptr<engine::Material> material =
            sky && sky->enabled() && system ? sky->resolveMaterial(system->materials()) : nullptr;
        if (mysky) {
            if (material) {
                mysky->setEnabled(true);
                mysky->setMaterial(std::move(material));
            } else {
                mysky->setEnabled(false);
            }
        }
    }
    dest->farClipPlane = src.farClipPlane;
    dest->nearClipPlane = src.nearClipPlane;
    dest->orthographic = src.orthographic;
    dest->fieldOfView = src.fieldOfView;
    // The texture is square, so the aspect has to come from the source camera for the picture to
    // match.
    dest->setAspect(src.aspect());
    dest->orthographicSize = src.orthographicSize;
}

// Builds p' = p - 2 * (dot(n, p) + w) * n, which is a true reflection only for a normal of length
// 1. For the plane (0, 1, 0, -2.07) the y row gives -y + 4.14, so a camera at height 5 lands at
// -0.86.
void MagicMirror::CalculateReflectionMatrix(glm::mat4& reflectionMat, const glm::vec4& plane) {
    // glm indexes [column][row].
    const float x = plane.x, y = plane.y, z = plane.z, w = plane.w;
    reflectionMat[0][0] = 1.0f - 2.0f * x * x;
    reflectionMat[1][0] = -2.0f * x * y;
    reflectionMat[2][0] = -2.0f * x * z;
    reflectionMat[3][0] = -2.0f * w * x;

    reflectionMat[0][1] = -2.0f * y * x;
    reflectionMat[1][1] = 1.0f - 2.0f * y * y;
    reflectionMat[2][1] = -2.0f * y * z;
    reflectionMat[3][1] = -2.0f * w * y;

    reflectionMat[0][2] = -2.0f * z * x;
    reflectionMat[1][2] = -2.0f * z * y;
    reflectionMat[2][2] = 1.0f - 2.0f * z * z;
    reflectionMat[3][2] = -2.0f * w * z;

    reflectionMat[0][3] = 0.0f;
    reflectionMat[1][3] = 0.0f;
    reflectionMat[2][3] = 0.0f;
    reflectionMat[3][3] = 1.0f;
}

glm::vec4 MagicMirror::CameraSpacePlane(const engine::Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                                        float sideSign) const {
    const glm::vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const glm::mat4 m = cam.worldToCameraMatrix();
    // The point goes in with w = 1 and the normal with w = 0, so that the camera's translation
    // moves only the point.
    const glm::vec3 cpos = glm::vec3(m * glm::vec4(offsetPos, 1.0f));
    const glm::vec3 cnormal = glm::normalize(glm::vec3(m * glm::vec4(normal, 0.0f))) * sideSign;
    return {cnormal, -glm::dot(cpos, cnormal)};
}

// Projects the eight corners of the mesh's box, taken as centred on the local origin, and returns
// the rectangle around them.
std::optional<glm::vec4> MagicMirror::ShownRect(const engine::Camera& cam, const engine::MeshRenderer& surface) const {
    const glm::mat4 toClip = cam.projectionMatrix() * cam.worldToCameraMatrix() * transform().localToWorldMatrix();
    const glm::vec3 e = engine::halfExtents(surface.mesh);
    // Starting from 1 and 0 makes surfaces off the picture come out empty: x from 1.2 to 1.5
    // clamps to low 1 and high 1, and x from -0.5 to -0.2 to 0 and 0.
    glm::vec2 low(1.0f);
    glm::vec2 high(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks one sign: corner 5 is +x, -y, +z.
        const glm::vec3 local(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z);
        const glm::vec4 clip = toClip * glm::vec4(local, 1.0f);
        // A corner at or behind the eye: the surface may reach any edge.
        if (clip.w <= 1e-4f) return glm::vec4(0, 0, 1, 1);
        const glm::vec2 at = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    low = glm::clamp(low, 0.0f, 1.0f);
    high = glm::clamp(high, 0.0f, 1.0f);
    if (high.x <= low.x || high.y <= low.y) return std::nullopt;
    return glm::vec4(low, high - low);
}

void MagicMirror::cleanUp() {
    if (m_ReflectionTexture) {
        m_ReflectionTexture->release();
        m_ReflectionTexture.reset();
    }
    // The reflection cameras were created by this mirror, so it destroys their objects; the source
    // cameras are left alone.
    for (auto& [source, entry] : m_ReflectionCameras)
        if (engine::Camera* camera = entry.camera.get()) world().destroy(camera->gameObject());
    m_ReflectionCameras.clear();
}

void MagicMirror::bind(engine::Binder<MagicMirror>& binder) {
    binder.field("m_DisablePixelLights", &MagicMirror::m_DisablePixelLights)
        .field("m_TextureSize", &MagicMirror::m_TextureSize)
        .field("m_ClipPlaneOffset", &MagicMirror::m_ClipPlaneOffset)
        .field("m_ReflectLayers", &MagicMirror::m_ReflectLayers);
}

}  // namespace fx
