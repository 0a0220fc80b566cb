#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderCallbacks.h"

namespace engine {

class RenderTexture;

enum class CameraClear { Skybox, Color, Depth, Nothing };

// A view of the world. Cameras draw by ascending depth into the screen, or
// into targetTexture when set. Camera space looks down -Z (OpenGL).
class Camera : public Component {
public:
    static void bind(engine::Binder<Camera>& binder);

    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;  // one bit per layer; -1 draws every layer
    float depth = 0.0f;

    // Run-time state, not scene fields.
    std::shared_ptr<RenderTexture> targetTexture;
    // Runs after the camera has drawn, with what it drew (src) and where the
    // result must go (dst). Several effects chain in the order added. With
    // none, the camera draws straight into its target.
    RenderCallbacks<RenderTexture&, RenderTexture&> onRenderImage;

    bool seesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer) & 1u; }

    // Width over height of what it draws into (set by the renderer each
    // time it draws; 16:9 before the first time).
    float aspect() const { return aspect_; }
    void setAspect(float aspect) { aspect_ = aspect; }

    glm::mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const glm::mat4& m) { worldToCamera_ = m; }
    void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
    glm::mat4 projectionMatrix() const;
    void setProjectionMatrix(const glm::mat4& m) { projection_ = m; }
    void resetProjectionMatrix() { projection_.reset(); }
    // The projection with its near plane replaced by `clipPlane` (camera
    // space, normal towards what stays visible), for mirrors and water.
    glm::mat4 calculateObliqueMatrix(const glm::vec4& clipPlane) const;

    // Only this part of the picture is drawn: (x, y, width, height) as
    // fractions of it from the bottom left. The projection stays as it is,
    // and what lies wholly outside is culled: for a reflection of which only
    // the part under its mirror is ever shown.
    void setScissorRect(const glm::vec4& rect) { scissor_ = rect; }
    void resetScissorRect() { scissor_.reset(); }
    const std::optional<glm::vec4>& scissorRect() const { return scissor_; }

    // Draws this camera now, outside the frame's camera list (a reflection
    // camera, usually disabled, from a willRenderObject hook).
    void render();

private:
    float aspect_ = 16.0f / 9.0f;
    std::optional<glm::mat4> worldToCamera_;
    std::optional<glm::mat4> projection_;
    std::optional<glm::vec4> scissor_;
};

template <>
struct FieldTraits<CameraClear> {
    static void read(CameraClear& out, const Json& v, FieldContext& ctx);
    static void write(CameraClear value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

}  // namespace engine
