/*
 * Computes local and world poses of objects in a hierarchy. Only the local position, rotation and
 * scale are stored; world values are worked out on each call by recursing through the parents to
 * the root, so nothing needs to be refreshed when a parent moves. The world setters convert into
 * the parent's space and end in the local setters, which are the place where the change count
 * grows and the world is told of a move.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const Transform* parentOf(const GameObject& owner) {
    return owner.parent() ? &owner.parent()->transform() : nullptr;
}

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign, so -450 gives -90 here and then 270.
    if (d < 0.0f) d += 360.0f;
    // fmod can return 360 for values just below a multiple of it.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

// eulerFromQuat inverts exactly this product, so the two must change together.
glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // Columns of m are the rotated axes; m[c][r] is row r of column c.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only a combination of the two angles is left: at X = 90, Y = 30 and Z = 10 come back as
        // Y = 20 and Z = 0.
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++changeCount_;
    owner_.world().markMoved();
}

void Transform::setLocalRotation(const glm::quat& q) {
    // Renormalized on each set, so repeated rotate() calls do not drift from unit length.
    localRotation_ = glm::normalize(q);
    ++changeCount_;
    owner_.world().markMoved();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++changeCount_;
    owner_.world().markMoved();
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    const Transform* parent = parentOf(owner_);
    if (!parent) return localPosition_;
    // With an unrotated parent at (10, 0, 0) scaled by 2, local (1, 0, 0) gives (12, 0, 0).
    return glm::vec3(parent->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentOf(owner_);
    return parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
    const Transform* parent = parentOf(owner_);
    setLocalPosition(parent ? glm::vec3(parent->worldToLocalMatrix() * glm::vec4(worldPosition, 1.0f))
                            : worldPosition);
}

void Transform::setRotation(const glm::quat& worldRotation) {
    const Transform* parent = parentOf(owner_);
    // Solves parent * local = world for local, so the inverse stands on the left.
    setLocalRotation(parent ? glm::inverse(parent->rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes.
    setLocalRotation(localRotation_ * quatFromEuler(eulerDegrees));
}

glm::mat4 Transform::worldToCameraMatrix() const {
    // The pose leaves scale out, so a scaled camera object does not stretch the view. A point 5
    // units ahead has z = 5 after the inverse and -5 after the flip.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), position()) * glm::mat4_cast(rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

}  // namespace engine
