/*
 * Works out a camera's view and projection matrices and hands the camera to the renderer on
 * request. A matrix set by code wins over the one derived from the transform or lens fields until
 * it is reset, and the oblique projection starts from whichever projection is in force. No result
 * is kept, so a changed field shows in the next call.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

glm::mat4 Camera::worldToCameraMatrix() const {
    return worldToCamera_ ? *worldToCamera_ : transform().worldToCameraMatrix();
}

glm::mat4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * aspect_, h * aspect_, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect_, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::calculateObliqueMatrix(const glm::vec4& clipPlane) const {
    // Lengyel's oblique near plane: the far corner opposite the plane stays.
    glm::mat4 p = projectionMatrix();
    const glm::vec4 corner{glm::sign(clipPlane.x), glm::sign(clipPlane.y), 1.0f, 1.0f};
    const glm::vec4 q = glm::inverse(p) * corner;
    // Scales the plane so that dot(c, q) = 2. As q has clip w = 1, its new z is 2 - 1 = 1, still
    // on the far plane.
    const glm::vec4 c = clipPlane * (2.0f / glm::dot(clipPlane, q));
    // Third row (z) = c - fourth row (w); glm indexes [column][row].
    for (int column = 0; column < 4; ++column) p[column][2] = c[column] - p[column][3];
    return p;
}

void Camera::render() {
    // Does nothing in a world without a RenderSystem.
    if (auto* system = world().system<RenderSystem>()) system->renderCamera(*this);
}

void Camera::bind(engine::Binder<Camera>& binder) {
    binder.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth);
}

}  // namespace engine
