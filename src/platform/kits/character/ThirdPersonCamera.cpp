/*
 * Keeps a camera behind a target through a yaw, a pitch and a smoothed pivot point. Each late
 * update first turns the angles by player input, then lets a moving target pull the yaw round, and
 * last places the camera from the results. Placing sweeps a sphere back from the pivot to find
 * walls, and lifts the pivot when a wall would push the camera into the target's capsule. A delta
 * time of zero skips the smoothing, which is how init() snaps the camera into position.
 */
#include "kits/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/VirtualJoystick.h"

namespace kits {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The share of a remaining gap to close in this step. Exponential decay makes it independent of
// frame rate: at rate 10 a step of 0.1 s closes about 63%, and two steps of 0.05 s close the same.
float response(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

glm::quat orbitRotation(float pitch, float yaw) { return engine::quatFromEuler({pitch, yaw, 0.0f}); }

float distanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping t keeps the nearest point between the two ends. A segment of no length, as a
    // sphere-shaped capsule gives, uses t = 0 and so measures to a.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// 0 is the X axis and 2 the Z axis; any other value falls back to Y.
glm::vec3 capsuleAxis(int direction) {
    if (direction == 0) return {1.0f, 0.0f, 0.0f};
    if (direction == 2) return {0.0f, 0.0f, 1.0f};
    return kUp;
}

// The yaw (degrees) the target faces, from above.
float headingOf(const engine::GameObject& t) {
    // With x first in atan2, facing +Z gives 0 degrees and facing +X gives 90, the same yaw that
    // orbitRotation takes.
    const glm::vec3 facing = t.transform().forward();
    return glm::degrees(std::atan2(facing.x, facing.z));
}

}  // namespace

// Both engine pointers must be set before init(), since placing the camera already casts through
// physics_.
void ThirdPersonCamera::start() {
    input_ = &engine::ensureInput(world());
    physics_ = &engine::ensurePhysics(world());
    chooseTarget();
    init();
}

void ThirdPersonCamera::init() {
    // Cleared first, so that a missing target leaves initialised() false.
    initialised_ = false;
    if (!target) {
        world().log().warning("Character: [" + gameObject().name() + "] camera has no target");
        return;
    }
    yaw_ = headingOf(*target);
    pitch_ = std::clamp(initialPitch, yMinLimit, yMaxLimit);
    // pivotOf() turns the side offset by yaw_, so the yaw has to be set before this.
    pivot_ = pivotOf(*target);
    currentDistance_ = distance;
    lift_ = 0.0f;
    lastTargetPosition_ = target->transform().position();
    initialised_ = true;
    place(0.0f);
}

void ThirdPersonCamera::lateUpdate() {
    // A lost target is asked for again every frame. The frame that finds one starts over with
    // init(), so the camera jumps to the new target instead of gliding there from the old one.
    if (!target) {
        initialised_ = false;
        chooseTarget();
        if (!target) return;
        init();
    }
    const float dt = static_cast<float>(world().time().deltaTime);
    followTarget(dt, orbitInput(dt));
    place(dt);
}

bool ThirdPersonCamera::orbitInput(float dt) {
    if (!joystick_) {
        const double now = world().time().unscaledTime;
        // The negative start value lets the first search run at once. Unscaled time keeps the
        // half-second retries going while the game's time is stopped.
        if (lastJoystickLook_ < 0.0 || now - lastJoystickLook_ >= kRelookSeconds) {
            lastJoystickLook_ = now;
            engine::GameObject* stick = world().findWithTag(joystickTag);
            joystick_ = stick ? stick->getComponent<engine::VirtualJoystick>() : nullptr;
        }
    }
    glm::vec2 stick{input_->axis("right x"), input_->axis("right y")};
    if (joystick_) {
        const glm::vec2 screen = joystick_->value();
        // The stronger stick wins; the two are not added, so using both does not turn faster.
        if (glm::length(screen) > glm::length(stick)) stick = screen;
    }
    const glm::vec2 mouse = input_->mouseDelta();
    // A stick gives a rate, so it is multiplied by dt; the mouse gives travel since the last
    // frame, so it is not. At sensitivity 3 a full stick turns 120 degrees a second, and 10 mouse
    // units turn 3 degrees.
    const float x = stick.x * kStickDegreesPerSecond * dt + mouse.x * kMouseDegrees;
    const float y = stick.y * kStickDegreesPerSecond * dt + mouse.y * kMouseDegrees;
    yaw_ = std::remainder(yaw_ + x * xMouseSensitivity, 360.0f);
    // Pushing up looks up: the pitch (positive looking down) falls.
    pitch_ = std::clamp(pitch_ - y * yMouseSensitivity, yMinLimit, yMaxLimit);
    return glm::length(stick) > kLookDeadZone || glm::length(mouse) > 0.0f;
}

void ThirdPersonCamera::followTarget(float dt, bool looked) {
    const double now = world().time().unscaledTime;
    if (looked) lastLook_ = now;
    const glm::vec3 position = target->transform().position();
    glm::vec3 moved = position - lastTargetPosition_;
    // Stored before the returns below, so that a swing starting after the delay sees one frame's
    // movement and not the whole way gone meanwhile.
    lastTargetPosition_ = position;
    moved.y = 0.0f;
    if (!followBehind || dt <= 0.0f || now - lastLook_ < followDelay) return;
    // Compares distance with distance: at 0.5 m/s and a frame of 0.02 s, less than 0.01 m counts
    // as standing. It also keeps atan2 from reading a direction out of no movement.
    if (glm::length(moved) < kFollowMinSpeed * dt) return;
    // The way it goes, not the way it faces: a hero turning round to run back
    // faces sideways for a moment, and swinging then would send it sideways.
    const float going = glm::degrees(std::atan2(moved.x, moved.z));
    // The short way round: going 170 with a yaw of -170 differs by 340, which becomes a turn of
    // -20.
    const float turn = std::remainder(going - yaw_, 360.0f);
    if (std::abs(turn) > kFollowMaxTurn) return;
    yaw_ = std::remainder(yaw_ + turn * response(followRate, dt), 360.0f);
}

glm::vec3 ThirdPersonCamera::pivotOf(const engine::GameObject& t) const {
    const glm::vec3 right = orbitRotation(0.0f, yaw_) * glm::vec3(1.0f, 0.0f, 0.0f);
    return t.transform().position() + kUp * height + right * rightOffset;
}

float ThirdPersonCamera::unblockedDistance(const glm::vec3& pivot, const glm::vec3& back) const {
    // Without a positive distance there is nothing to sweep.
    if (distance <= 0.0f) return distance;
    // The target's own colliders (the probe starts inside its capsule) are
    // never in the way.
    const auto hit = physics_->sphereCast(pivot, clipRadius, back, distance, cullingLayers, target.get());
    if (!hit) return distance;
    // Stops a little short of the contact: a hit at 3 m gives 2.95. A hit nearer than the margin
    // gives 0, with the camera on the pivot, never in front of it.
    return std::clamp(hit->distance - kWallMargin, 0.0f, distance);
}

float ThirdPersonCamera::bodyClearance(const glm::vec3& from, const glm::vec3& back) const {
    const auto* capsule = target->getComponent<engine::CapsuleCollider>();
    if (!capsule || !capsule->enabled()) return 0.0f;
    const engine::Transform& t = target->transform();
    const glm::vec3 axis = t.rotation() * capsuleAxis(capsule->direction);
    const glm::vec3 centre = t.position() + t.rotation() * capsule->center;
    // Half the length of the capsule's inner segment: height 1.8 and radius 0.3 give 0.6. A height
    // below the diameter gives 0, which makes it a sphere.
    const float half = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
    const glm::vec3 a = centre - axis * half;
    const glm::vec3 b = centre + axis * half;
    // How near the camera's centre may come to that segment. With a capsule radius of 0.3 and the
    // default margins it is 0.3 + 0.3 + 0.2 + 0.05 = 0.85.
    const float reach = capsule->radius + bodyMargin + clipRadius + kWallMargin;
    auto inside = [&](float d) { return distanceToSegment(from + back * d, a, b) < reach; };
    if (!inside(0.0f)) return 0.0f;
    // Still inside at full distance, so there is no crossing to search for.
    if (inside(distance)) return distance;
    // The distance to the segment grows steadily once past its nearest point.
    float lo = 0.0f;
    float hi = distance;
    // Halves the range with lo inside and hi outside throughout. Returning hi gives the outer side
    // of the crossing, and 24 halvings of 5 m leave an error far below a millimetre.
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        (inside(mid) ? lo : hi) = mid;
    }
    return hi;
}

float ThirdPersonCamera::closeness(float free, float clearance) {
    if (clearance <= 0.0f) return 0.0f;
    // With a clearance of 0.8 the rise starts at 1.6; a free distance of 1.2 gives (1.6 - 1.2) /
    // 0.8 = 0.5, and 0.8 or less gives 1.
    const float start = clearance * kRiseStartFactor;
    if (free >= start) return 0.0f;
    if (free <= clearance) return 1.0f;
    return (start - free) / (start - clearance);
}

// From the pivot to just over the top of the target's capsule.
float ThirdPersonCamera::headLift() const {
    const auto* capsule = target->getComponent<engine::CapsuleCollider>();
    if (!capsule) return 0.0f;
    const engine::Transform& t = target->transform();
    const glm::vec3 axis = t.rotation() * capsuleAxis(capsule->direction);
    // The axis counts by its upright share, so a capsule lying flat adds no height. Upright, with
    // its centre at 0.9 and a height of 1.8, the top is 1.8; the default margins and pivot height
    // then give a lift of 1.8 + 0.55 - 1.6 = 0.75.
    const float top = (t.rotation() * capsule->center).y + std::abs(axis.y) * capsule->height * 0.5f;
    return std::max(0.0f, top + bodyMargin + clipRadius + kWallMargin - height);
}

void ThirdPersonCamera::place(float dt) {
    const glm::quat rotation = orbitRotation(pitch_, yaw_);
    const glm::vec3 wantedPivot = pivotOf(*target);
    // The pivot is smoothed but the rotation is not, so looking round answers at once while
    // following lags a little.
    pivot_ = dt > 0.0f ? pivot_ + (wantedPivot - pivot_) * response(smoothFollow, dt) : wantedPivot;
    const glm::vec3 back = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    float free = unblockedDistance(pivot_, back);
    // A wall nearer than the target's back would put the camera inside the
    // target: go over its head instead. Pulled in almost that far, rise part
    // of the way, to look past its shoulders. Up at once, down again smoothly.
    const float wantedLift = headLift() * closeness(free, bodyClearance(pivot_, back));
    lift_ = wantedLift > lift_ || dt <= 0.0f ? wantedLift : lift_ + (wantedLift - lift_) * response(smoothFollow, dt);
    glm::vec3 pivot = pivot_;
    if (lift_ > 0.0f) {
        // A low ceiling limits the rise, so the lift applied can be less than lift_, which keeps
        // the wanted value.
        const auto ceiling = physics_->sphereCast(pivot_, clipRadius, kUp, lift_, cullingLayers, target.get());
        pivot += kUp * (ceiling ? std::max(0.0f, ceiling->distance - kWallMargin) : lift_);
        // Measured again because the way back from the lifted pivot may meet other geometry, or
        // none.
        free = unblockedDistance(pivot, back);
    }
    // In at once so that no wall comes between; out again smoothly.
    currentDistance_ = free < currentDistance_ || dt <= 0.0f
                           ? free
                           : currentDistance_ + (free - currentDistance_) * response(smoothFollow, dt);
    transform().setPosition(pivot + back * currentDistance_);
    transform().setRotation(rotation);
}

void ThirdPersonCamera::bind(engine::Binder<ThirdPersonCamera>& binder) {
    binder.field("target", &ThirdPersonCamera::target)
        .field("distance", &ThirdPersonCamera::distance)
        .field("height", &ThirdPersonCamera::height)
        .field("rightOffset", &ThirdPersonCamera::rightOffset)
        .field("smoothFollow", &ThirdPersonCamera::smoothFollow)
        .field("xMouseSensitivity", &ThirdPersonCamera::xMouseSensitivity)
        .field("yMouseSensitivity", &ThirdPersonCamera::yMouseSensitivity)
        .field("yMinLimit", &ThirdPersonCamera::yMinLimit)
        .field("yMaxLimit", &ThirdPersonCamera::yMaxLimit)
        .field("initialPitch", &ThirdPersonCamera::initialPitch)
        .field("cullingLayers", &ThirdPersonCamera::cullingLayers)
        .field("clipRadius", &ThirdPersonCamera::clipRadius)
        .field("bodyMargin", &ThirdPersonCamera::bodyMargin)
        .field("joystickTag", &ThirdPersonCamera::joystickTag)
        .field("followBehind", &ThirdPersonCamera::followBehind)
        .field("followDelay", &ThirdPersonCamera::followDelay)
        .field("followRate", &ThirdPersonCamera::followRate);
}

}  // namespace kits
