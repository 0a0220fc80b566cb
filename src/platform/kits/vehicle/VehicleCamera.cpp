/*
 * Places a chase camera once a frame, after the other updates. Look input turns a yaw offset, the
 * offset and the car's flat heading give a wanted point, and the camera eases towards it. The
 * eased point is then pulled in front of geometry and, if that leaves it too near the car, raised
 * above it. Yaw, heading and the snap flag persist between frames.
 */
#include "kits/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace kits {

glm::vec3 VehicleCamera::desiredPosition(const engine::GameObject& car) {
    glm::vec3 flat = car.transform().forward();
    flat.y = 0.0f;
    // Pointing straight up or down the car has no heading: keep the last one.
    if (glm::length(flat) > 1e-3f) heading_ = glm::normalize(flat);
    // The yaw turns the backward direction about world up, so the car's pitch and roll never tilt
    // the orbit.
    const glm::vec3 back = glm::angleAxis(glm::radians(lookYaw_), glm::vec3(0, 1, 0)) * -heading_;
    return car.transform().position() + back * distance + glm::vec3(0.0f, height, 0.0f);
}

glm::vec3 VehicleCamera::overTheCar(const engine::GameObject& car, glm::vec3 at) {
    const auto* box = car.getComponent<engine::BoxCollider>();
    if (!box || !physics_) return at;
    const engine::Transform& t = car.transform();
    const glm::vec3 centre = t.position() + t.rotation() * (box->center * t.localScale());
    // Radius of a sphere round the whole scaled box plus the probe: a 2 x 1 x 4 box with
    // clipRadius 0.5 gives about 2.79.
    const float reach = 0.5f * glm::length(box->size * t.localScale()) + clipRadius;
    const glm::vec2 across{at.x - centre.x, at.z - centre.z};
    const float flat = glm::length(across);
    if (flat >= reach) return at;
    // Height at which the sphere's surface lies above this spot: 1 m off centre with reach 2.79
    // gives about 2.6 m.
    const float wantedY = centre.y + std::sqrt(reach * reach - flat * flat);
    if (at.y >= wantedY) return at;
    // As high as a ceiling lets it.
    const auto hit = physics_->sphereCast(at, clipRadius, glm::vec3(0, 1, 0), wantedY - at.y, cullingLayers, &car);
    at.y = hit ? at.y + std::max(0.0f, hit->distance - kWallMargin) : wantedY;
    return at;
}

void VehicleCamera::look(float dt) {
    if (!input_) input_ = &engine::ensureInput(world());
    const float stick = input_->axis("right x");
    const float mouse = input_->mouseDelta().x;
    const double now = world().time().unscaledTime;
    if (std::abs(stick) > kLookDeadZone || mouse != 0.0f) {
        lastLook_ = now;
        // The stick is a rate and needs dt; the mouse delta is already a distance and must not
        // have it. At sensitivity 3, 100 mouse units turn 30 degrees.
        const float turn = (stick * kStickDegreesPerSecond * dt + mouse * kMouseDegrees) * lookSensitivity;
        // Keeps the yaw within -180 to 180, so 190 becomes -170 and the return swings the short
        // way round.
        lookYaw_ = std::remainder(lookYaw_ + turn, 360.0f);
    } else if (now - lastLook_ >= lookReturnDelay && dt > 0.0f) {
        lookYaw_ *= std::exp(-lookReturnRate * dt);
    }
}

glm::vec3 VehicleCamera::unblocked(const engine::GameObject& car, const glm::vec3& wanted) {
    if (!physics_) physics_ = &engine::ensurePhysics(world());
    const glm::vec3 pivot = car.transform().position() + glm::vec3(0.0f, height * kPivotHeightShare, 0.0f);
    const glm::vec3 away = wanted - pivot;
    const float length = glm::length(away);
    // Too short a line has no direction to divide out, and a clipRadius of 0 or less switches the
    // pull-in off.
    if (length < 1e-3f || clipRadius <= 0.0f) return wanted;
    const auto hit = physics_->sphereCast(pivot, clipRadius, away, length, cullingLayers, &car);
    if (!hit) return wanted;
    return pivot + away / length * std::max(0.0f, hit->distance - kWallMargin);
}

void VehicleCamera::lateUpdate() {
    const engine::GameObject* car = target.get();
    if (!car) return;
    engine::Transform& self = transform();
    const float dt = static_cast<float>(world().time().deltaTime);
    // Cleared before look so that input from this same frame still counts. With no target the
    // method returns earlier, and the cut waits until there is one.
    if (snapNext_) lookYaw_ = 0.0f;
    look(dt);
    const glm::vec3 desired = desiredPosition(*car);
    // Frame-rate independent easing: the same share of the gap closes per second.
    const float follow = snapNext_ || smooth <= 0.0f ? 1.0f : 1.0f - std::exp(-smooth * dt);
    snapNext_ = false;
    // Easing starts from last frame's final position, so a camera pulled in by a wall glides back
    // out once the way is free. The obstacle check must run before overTheCar, which relies on the
    // physics_ it fetches.
    self.setPosition(overTheCar(*car, unblocked(*car, glm::mix(self.position(), desired, follow))));

    const glm::vec3 look = car->transform().position() - self.position();
    if (glm::length(look) > 1e-4f) self.setRotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

void VehicleCamera::bind(engine::Binder<VehicleCamera>& binder) {
    binder.field("target", &VehicleCamera::target)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("smooth", &VehicleCamera::smooth)
        .field("cullingLayers", &VehicleCamera::cullingLayers)
        .field("clipRadius", &VehicleCamera::clipRadius)
        .field("lookSensitivity", &VehicleCamera::lookSensitivity)
        .field("lookReturnDelay", &VehicleCamera::lookReturnDelay)
        .field("lookReturnRate", &VehicleCamera::lookReturnRate);
}

}  // namespace kits
