#include "kits/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/VirtualJoystick.h"

namespace kits {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float response(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

glm::quat orbitRotation(float pitch, float yaw) { return engine::quatFromEuler({pitch, yaw, 0.0f}); }
}  // namespace

void ThirdPersonCamera::start() {
    input_ = &engine::ensureInput(world());
    physics_ = &engine::ensurePhysics(world());
    chooseTarget();
    init();
}

void ThirdPersonCamera::init() {
    initialised_ = false;
    if (!target) {
        world().log().warning("Character: [" + gameObject().name() + "] camera has no target");
        return;
    }
    const glm::vec3 facing = target->transform().forward();
    yaw_ = glm::degrees(std::atan2(facing.x, facing.z));
    pitch_ = std::clamp(initialPitch, yMinLimit, yMaxLimit);
    pivot_ = pivotOf(*target);
    currentDistance_ = distance;
    initialised_ = true;
    place(0.0f);
}

void ThirdPersonCamera::lateUpdate() {
    if (!target) {
        initialised_ = false;
        chooseTarget();
        if (!target) return;
        init();
    }
    const float dt = static_cast<float>(world().time().deltaTime);
    orbitInput(dt);
    place(dt);
}

void ThirdPersonCamera::orbitInput(float dt) {
    if (!joystick_) {
        const double now = world().time().unscaledTime;
        if (lastJoystickLook_ < 0.0 || now - lastJoystickLook_ >= kRelookSeconds) {
            lastJoystickLook_ = now;
            engine::GameObject* stick = world().findWithTag(joystickTag);
            joystick_ = stick ? stick->getComponent<engine::VirtualJoystick>() : nullptr;
        }
    }
    glm::vec2 stick{input_->axis("right x"), input_->axis("right y")};
    if (joystick_) {
        const glm::vec2 screen = joystick_->value();
        if (glm::length(screen) > glm::length(stick)) stick = screen;
    }
    const glm::vec2 mouse = input_->mouseDelta();
    const float x = stick.x * kStickDegreesPerSecond * dt + mouse.x * kMouseDegrees;
    const float y = stick.y * kStickDegreesPerSecond * dt + mouse.y * kMouseDegrees;
    yaw_ = std::remainder(yaw_ + x * xMouseSensitivity, 360.0f);
    // Pushing up looks up: the pitch (positive looking down) falls.
    pitch_ = std::clamp(pitch_ - y * yMouseSensitivity, yMinLimit, yMaxLimit);
}

glm::vec3 ThirdPersonCamera::pivotOf(const engine::GameObject& t) const {
    const glm::vec3 right = orbitRotation(0.0f, yaw_) * glm::vec3(1.0f, 0.0f, 0.0f);
    return t.transform().position() + kUp * height + right * rightOffset;
}

float ThirdPersonCamera::unblockedDistance(const glm::vec3& pivot, const glm::vec3& back) const {
    if (distance <= 0.0f) return distance;
    const auto hit = physics_->sphereCast(pivot, clipRadius, back, distance, cullingLayers);
    // The target's own colliders are never in the way.
    if (!hit || (hit->collider && hit->collider->gameObject().isDescendantOf(*target))) return distance;
    return std::clamp(hit->distance - kWallMargin, 0.0f, distance);
}

void ThirdPersonCamera::place(float dt) {
    const glm::quat rotation = orbitRotation(pitch_, yaw_);
    const glm::vec3 wantedPivot = pivotOf(*target);
    pivot_ = dt > 0.0f ? pivot_ + (wantedPivot - pivot_) * response(smoothFollow, dt) : wantedPivot;
    const glm::vec3 back = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    const float free = unblockedDistance(pivot_, back);
    // In at once so that no wall comes between; out again smoothly.
    currentDistance_ = free < currentDistance_ || dt <= 0.0f
                           ? free
                           : currentDistance_ + (free - currentDistance_) * response(smoothFollow, dt);
    transform().setPosition(pivot_ + back * currentDistance_);
    transform().setRotation(rotation);
}

}  // namespace kits
