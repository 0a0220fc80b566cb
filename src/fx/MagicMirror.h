#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class Camera;
class MeshRenderer;
class RenderTexture;
}  // namespace engine

namespace fx {

// Turns a flat rendered surface into a mirror: before each camera draws it,
// the scene is drawn again from the mirrored viewpoint into a texture that
// the surface's material reads as "_ReflectionTex". The plane passes through
// the object's position with its local up as the normal.
class MagicMirror : public engine::Component {
public:
    static void bind(engine::Binder<MagicMirror>& binder);

    // The engine's water layer: never reflected, so pools do not see themselves.
    static constexpr int kWaterLayer = 4;

    bool m_DisablePixelLights = true;
    std::int32_t m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    std::int32_t m_ReflectLayers = -1;

    struct ReflectionCamera {
        engine::Ref<engine::Camera> source;
        engine::Ref<engine::Camera> camera;
    };
    // Rendering camera -> its reflection camera (the source Ref tells a
    // stale entry from a new camera at the same address).
    std::unordered_map<const engine::Camera*, ReflectionCamera> m_ReflectionCameras;

    // Run-time state, not scene fields.
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    std::int32_t m_OldReflectionTextureSize = 0;
    // Set while any mirror renders its reflection: mirrors do not reflect each other.
    static bool s_InsideRendering;

    // The reflection render hook, for the camera about to draw the surface.
    void OnWillRenderObject(engine::Camera& cam);

    void CreateMirrorObjects(engine::Camera& currentCamera, engine::Camera*& reflectionCamera);
    static void UpdateCameraModes(engine::Camera& src, engine::Camera* dest);
    static void CalculateReflectionMatrix(glm::mat4& reflectionMat, const glm::vec4& plane);
    glm::vec4 CameraSpacePlane(const engine::Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                               float sideSign) const;
    // Where the surface lies on cam's picture, (x, y, width, height) as
    // fractions from the bottom left; none when it is off the picture.
    std::optional<glm::vec4> ShownRect(const engine::Camera& cam, const engine::MeshRenderer& surface) const;

protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void hookRenderer();
    void cleanUp();

    engine::Ref<engine::MeshRenderer> hooked_;
    std::uint64_t hookId_ = 0;
};

}  // namespace fx
