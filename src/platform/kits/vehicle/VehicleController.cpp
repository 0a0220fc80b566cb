/*
 * Drives a car by running Bullet's ray-cast vehicle on the object's Rigidbody. Each frame turns
 * keys, triggers and stick into driver requests; each fixed step makes sure a vehicle exists for
 * the current Bullet body, then gives it forces, brakes and steering, and the wheel visuals take
 * its poses in the late update. The vehicle is built on demand and removed when the body goes or
 * changes or the component is switched off, so code using vehicle_ must follow ensureVehicle or
 * check for null. One wheel order runs through all the per-wheel arrays.
 */
#include "kits/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

namespace {

using engine::InputDevice;

constexpr float kStep = static_cast<float>(engine::Time::fixedDeltaTime);
// The header sizes its per-wheel arrays with a plain 4, which has to stay equal to this.
constexpr int kWheelCount = 4;
// Wheel order: front left, front right, rear left, rear right.
constexpr std::array<glm::vec2, kWheelCount> kCornerSigns{{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};

bool isFront(int wheel) { return wheel < 2; }

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, while Bullet stores it last.
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// One driving action on every device that can give it.
struct Control {
    std::string_view key;
    std::string_view otherKey;
    std::string_view gamepad;
    std::string_view screen;
};
constexpr Control kThrottle{"w", "up", "", "Race"};
constexpr Control kBrake{"s", "down", "", "Brake"};
constexpr Control kLeft{"a", "left", "", "Leftt"};
constexpr Control kRight{"d", "right", "", "Rightt"};
constexpr Control kBoost{"left shift", "", "b", "NOS"};
constexpr Control kHandbrake{"space", "", "", ""};

bool held(const engine::InputSystem& input, const Control& c) {
    return input.held(InputDevice::Keyboard, c.key) || input.held(InputDevice::Keyboard, c.otherKey) ||
           input.held(InputDevice::Gamepad, c.gamepad) || input.held(InputDevice::Screen, c.screen);
}

// A held key or button is a full pedal and wins over the trigger; otherwise the trigger gives a
// part pedal, with negative readings cut to 0.
float pedal(const engine::InputSystem& input, const Control& c, std::string_view trigger) {
    return held(input, c) ? 1.0f : std::clamp(input.axis(trigger), 0.0f, 1.0f);
}

// Values past the dead zone are not rescaled: with 0.15, an input of 0.14 gives 0 and 0.16 stays
// 0.16.
float stick(float value, float deadZone) { return std::abs(value) < deadZone ? 0.0f : value; }

// Wheels ride on solid colliders that the car's layer collides with; never
// on the car itself or on triggers (which are never parts of a compound).
class WheelRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const engine::Rigidbody& car,
                     const engine::PhysicsWorld& physics)
        : ClosestRayResultCallback(from, to), car_(car), physics_(physics), layer_(car.gameObject().layer()) {
        // Bullet's default ray test against boxes is off by centimetres on a
        // large ground box, which makes the suspension jitter; GJK is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Rejects whole bodies before their shapes are tested. Objects without a handle are ignored as
    // ground too, and the base class still applies its own group and mask filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const engine::PhysicsHandle* handle = engine::handleOf(object);
        if (!handle || handle->body == &car_ || handle->trigger || !handle->solid) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Compound hits name their child in the triangle index.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // The layer is checked on the collider actually struck, since the children of one compound
        // can differ in layer. Returning the unchanged closest fraction drops this hit and leaves
        // the ray open to others, including ones farther away.
        const engine::PhysicsHandle* hit = engine::colliderHandleAt(*result.m_collisionObject, child);
        if (!hit || !physics_.layerCollision(layer_, hit->layer)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const engine::Rigidbody& car_;
    const engine::PhysicsWorld& physics_;
    int layer_;
};

class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& bullet, const engine::Rigidbody& car, const engine::PhysicsWorld& physics)
        : bullet_(bullet), car_(car), physics_(physics) {}

    // Null means the wheel is in the air. On a hit the fraction runs from 0 at `from` to 1 at
    // `to`, and Bullet derives the suspension length from it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRayCallback ray(from, to, car_, physics_);
        bullet_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // The vehicle only tests this for null: it treats every ground as fixed.
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btCollisionWorld& bullet_;
    const engine::Rigidbody& car_;
    const engine::PhysicsWorld& physics_;
};

}  // namespace

// Defined here, with the destructor, because the header only forward-declares the Bullet types and
// unique_ptr needs them complete to delete them.
VehicleController::VehicleController() = default;

// The world holds a raw pointer to the vehicle as an action, so it must be taken out before the
// members are destroyed.
VehicleController::~VehicleController() { removeVehicle(); }

float VehicleController::speed() const {
    if (!body_) return 0.0f;
    // The projection leaves out sideways sliding: a car drifting at 10 m/s at 60 degrees to its
    // nose reads 5.
    return glm::dot(body_->velocity(), transform().forward());
}

glm::vec3 VehicleController::wheelPosition(int wheel) const {
    if (!vehicle_ || wheel < 0 || wheel >= kWheelCount) return transform().position();
    return toGlm(vehicle_->getWheelInfo(wheel).m_worldTransform.getOrigin());
}

// A dot of 0.2 is a tilt of about 78 degrees, so a car lying on its side counts as well.
bool VehicleController::isUpsideDown() const { return transform().up().y < kUpsideDownDot; }

void VehicleController::awake() { physics_ = &engine::ensurePhysics(world()); }

void VehicleController::start() {
    input_ = &engine::ensureInput(world());
    boostRemaining_ = boostTank;
}

void VehicleController::update() { readInput(); }

// The order matters: every later call uses the vehicle without checking it, updateBoost decides
// `boosting` before applyDrive reads it, and self-righting comes last as it may teleport the car.
void VehicleController::fixedUpdate() {
    if (!ensureVehicle()) return;
    updateBoost(kStep);
    applyDrive();
    applySteering(kStep);
    holdLockedWheels();
    updateSelfRighting(engine::Time::fixedDeltaTime);
}

void VehicleController::lateUpdate() { placeWheelVisuals(); }

void VehicleController::onDisable() {
    // Requests are cleared along with the vehicle so that a car switched on again doesn't start
    // with an old pedal or steering angle. The boost level and the wheel mounts are kept.
    removeVehicle();
    throttle = brake = steer = 0.0f;
    handbrake = boosting = boostHeld_ = false;
    if (engine::GameObject* effect = boostEffect.get()) effect->setActive(false);
    steerAngle_ = 0.0f;
    upsideDownFor_ = 0.0;
}

void VehicleController::reportOnce(std::string_view problem) {
    // A broken car is retried every step; one line says what is wrong.
    if (reported_) return;
    // One flag serves every kind of problem and is not reset, so a car logs at most one line in
    // its lifetime.
    reported_ = true;
    world().log().error("Vehicle: [" + gameObject().path() + "] " + std::string(problem));
}

bool VehicleController::lookUpParts() {
    body_ = getComponent<engine::Rigidbody>();
    if (!body_) reportOnce("no Rigidbody");
    return static_cast<bool>(body_);
}

bool VehicleController::ensureVehicle() {
    if (!body_ && !lookUpParts()) return false;
    // A body that is missing or switched off means no vehicle this step; dropping the old one
    // keeps it from pushing a chassis that is gone. The next fixed step tries again.
    btRigidBody* chassis = body_->isActiveAndEnabled() ? body_->bulletBody() : nullptr;
    if (!chassis) {
        removeVehicle();
        return false;
    }
    // The Rigidbody may have made a new Bullet body since the car was built.
    if (!vehicle_ || vehicle_->getRigidBody() != chassis) {
        removeVehicle();
        buildVehicle(*chassis);
        // buildVehicle reports its own failures and leaves vehicle_ null.
        if (!vehicle_) return false;
    }
    // A sleeping chassis would ignore the wheels' pushes, and the physics
    // wakes it with a plain activation whenever it rebuilds the body.
    if (chassis->getActivationState() != DISABLE_DEACTIVATION) chassis->forceActivationState(DISABLE_DEACTIVATION);
    return true;
}

// Finds where each suspension ray starts. Visuals and box corners are both taken to world space
// first, then brought into the chassis frame by one shared conversion.
std::array<glm::vec3, 4> VehicleController::wheelHardPoints() const {
    const auto visuals = wheelVisuals();
    const auto* box = getComponent<engine::BoxCollider>();
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    const glm::quat toChassis = glm::inverse(transform().rotation());
    const glm::vec3 origin = transform().position();
    std::array<glm::vec3, 4> points{};
    for (int i = 0; i < kWheelCount; ++i) {
        glm::vec3 world;
        if (visuals[i]) {
            // A mount sits one suspension length above its wheel's centre.
            world = visuals[i]->transform().position() + transform().up() * suspensionRestLength;
        } else {
            // The box can't be null here: buildVehicle gives up when a visual is unset and there
            // is no BoxCollider.
            const glm::vec3 half = box->size * 0.5f;
            // Wheels sit at the bottom edge, one radius in from the ends: half extents 1, 0.5, 2
            // with radius 0.4 put the front left at (-1, -0.5, 1.6). The max stops front and rear
            // from swapping on a box shorter than a wheel.
            const glm::vec3 corner{kCornerSigns[i].x * half.x, -half.y,
                                   kCornerSigns[i].y * std::max(half.z - wheelRadius, 0.0f)};
            // The full matrix brings in the object's scale, so a scaled box gets its mounts at its
            // real size although the chassis frame has none.
            world = glm::vec3(toWorld * glm::vec4(box->center + corner, 1.0f));
        }
        // The Bullet chassis frame is the object's position and rotation, unscaled.
        points[i] = toChassis * (world - origin);
    }
    return points;
}

void VehicleController::buildVehicle(btRigidBody& chassis) {
    const auto visuals = wheelVisuals();
    const bool allVisuals = std::all_of(visuals.begin(), visuals.end(), [](auto* v) { return v != nullptr; });
    if (!allVisuals && !getComponent<engine::BoxCollider>()) return reportOnce("no BoxCollider for the wheels");
    // Bullet gives a kinematic body no response to forces, so the wheels could not move it.
    if (body_->isKinematic) return reportOnce("Rigidbody is kinematic");
    if (!hardPointsKnown_) {
        hardPoints_ = wheelHardPoints();
        hardPointsKnown_ = true;
    }

    btDiscreteDynamicsWorld& bullet = physics_->bulletWorld();
    // The vehicle keeps a raw pointer to the raycaster, which therefore has to be made first and
    // freed last. The member order in the header ensures the same on destruction.
    raycaster_ = std::make_unique<WheelRaycaster>(bullet, *body_, *physics_);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = dampingCompression;
    tuning.m_suspensionDamping = dampingRelaxation;
    tuning.m_frictionSlip = frictionSlip;
    // Bullet wants centimetres here: a 0.3 m rest length gives 30, which allows travel over the
    // full length.
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    // The Bullet body may not have its mass yet: it is set up in the step.
    const float mass = body_->mass > 0.0f ? body_->mass : 1.0f;
    // For 1000 kg under gravity 9.8 each wheel may push up to 39200 N. Too low a limit would let
    // the car bottom out on hard landings.
    tuning.m_maxSuspensionForce = mass * glm::length(physics_->gravity()) * kSuspensionForceLimit;

    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < kWheelCount; ++i) {
        // The ray points down the chassis and the axle along -x. Up crossed with that axle is +z,
        // the car's forward; flipping its sign would reverse what the wheels take as forward.
        btWheelInfo& wheel = vehicle_->addWheel(toBt(hardPoints_[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                suspensionRestLength, wheelRadius, tuning, isFront(i));
        wheel.m_rollInfluence = rollInfluence;
    }
    bullet.addAction(vehicle_.get());
}

void VehicleController::removeVehicle() {
    if (!vehicle_) return;
    // The action leaves the world while the vehicle still exists, and the vehicle goes before the
    // raycaster it points to.
    physics_->bulletWorld().removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
}

void VehicleController::readInput() {
    const engine::InputSystem& input = *input_;
    throttle = pedal(input, kThrottle, "right trigger");
    brake = pedal(input, kBrake, "left trigger");
    // Left and right held together cancel out. The stick is added on top, so a right key with the
    // stick at 0.5 makes 1.5, which the clamp brings to 1.
    const float keys = (held(input, kRight) ? 1.0f : 0.0f) - (held(input, kLeft) ? 1.0f : 0.0f);
    steer = std::clamp(keys + stick(input.axis("left x"), kStickDeadZone), -1.0f, 1.0f);
    handbrake = held(input, kHandbrake);
    boostHeld_ = held(input, kBoost);
}

void VehicleController::updateBoost(float dt) {
    // Without this latch a held button on an empty tank would gain a little refill in one step and
    // burn it in the next, making the boost flicker.
    if (!boostHeld_) boostSpent_ = false;
    boosting = boostHeld_ && !boostSpent_ && boostRemaining_ > 0.0f && brake <= 0.0f;
    if (boosting) {
        boostRemaining_ = std::max(0.0f, boostRemaining_ - dt);
        boostSpent_ = boostRemaining_ <= 0.0f;
    } else {
        // The tank also refills while the button is held but boost is refused. At the default rate
        // an empty 3 s tank takes 6 s to fill.
        boostRemaining_ = std::min(boostTank, boostRemaining_ + boostRefillRate * dt);
    }
    if (engine::GameObject* effect = boostEffect.get(); effect && effect->activeSelf() != boosting)
        effect->setActive(boosting);
}

// Turns the pedals into one force and one braking value for the whole car, then splits them over
// the wheels. Any brake input overrides both throttle and boost.
void VehicleController::applyDrive() {
    const float v = speed();
    float drive = 0.0f;
    float braking = 0.0f;
    if (brake > 0.0f) {
        // By default the brake slows the car above 0.5 m/s, and below that it reverses with 2400 N
        // until it reaches -12 m/s. Faster backwards than that it neither drives nor brakes.
        if (v > kReverseBelowSpeed) braking = brake * brakeForce;
        else if (v > -maxSpeed * kReverseShare) drive = -brake * motorForce * kReverseShare;
    } else {
        if (throttle > 0.0f && v < maxSpeed) drive = throttle * motorForce;
        // Boost works without the throttle and has its own limit: by default both push up to 30
        // m/s, and from there to 45 m/s boost pushes alone.
        if (boosting && v < maxSpeed * kBoostSpeedScale) drive += boostForce;
        // Also reached with the throttle down at top speed, where this light drag (360 N by
        // default) holds the car near the limit.
        if (drive == 0.0f) braking = brakeForce * kRollingShare;
    }
    // Bullet takes a wheel's brake as the impulse it may remove in one step.
    const float wheelBrake = braking * kStep / kWheelCount;
    // The full brake force rests on the two rear wheels, so each gets twice what the foot brake
    // gives it: with a 0.02 s step, 90 against 45.
    const float handbrakeImpulse = brakeForce * kStep / 2.0f;
    for (int i = 0; i < kWheelCount; ++i) {
        const bool locked = handbrake && !isFront(i);
        // A locked wheel loses its share of the drive without passing it on, so throttle with the
        // handbrake pulls with half the force.
        vehicle_->applyEngineForce(locked ? 0.0f : drive / kWheelCount, i);
        vehicle_->setBrake(locked ? handbrakeImpulse : wheelBrake, i);
    }
}

void VehicleController::applySteering(float dt) {
    // Clamped again because `steer` is public and may be set by other code than readInput.
    const float target = std::clamp(steer, -1.0f, 1.0f) * maxSteerAngle;
    const float maxTurn = kSteerDegreesPerSecond * dt;
    // The wheels turn at a limited rate: at 150 degrees per second, centre to a full lock of 30
    // takes 0.2 s.
    steerAngle_ += std::clamp(target - steerAngle_, -maxTurn, maxTurn);
    // Positive Bullet steering turns towards +X, our right.
    for (int i = 0; i < kWheelCount; ++i)
        if (isFront(i)) vehicle_->setSteeringValue(glm::radians(steerAngle_), i);
}

void VehicleController::holdLockedWheels() {
    // Bullet turns every wheel by the ground speed under it, sliding or not:
    // a wheel the handbrake locks keeps the turn it had, so it shows the skid.
    for (int i = 0; i < kWheelCount; ++i) {
        btWheelInfo& wheel = vehicle_->getWheelInfo(i);
        if (handbrake && !isFront(i)) {
            // heldSpin_ isn't written while locked, so each step puts back the same angle;
            // clearing the delta stops Bullet from carrying the old spin on.
            wheel.m_rotation = heldSpin_[i];
            wheel.m_deltaRotation = 0.0f;
        } else {
            heldSpin_[i] = wheel.m_rotation;
        }
    }
}

void VehicleController::updateSelfRighting(double dt) {
    // The wait has to be unbroken: a moment upright, or any movement above 1 m/s, starts it over.
    if (!isUpsideDown() || glm::length(body_->velocity()) > kSelfRightMaxSpeed) {
        upsideDownFor_ = 0.0;
        return;
    }
    upsideDownFor_ += dt;
    // The epsilon absorbs rounding in the summed steps, which could otherwise end just under the
    // delay and cost one step more.
    if (upsideDownFor_ + engine::Time::epsilon < selfRightDelay) return;
    // Starting over gives a car that lands on its roof again another full delay before the next
    // try.
    upsideDownFor_ = 0.0;
    setUpright();
}

void VehicleController::setUpright() {
    glm::vec3 heading = transform().forward();
    heading.y = 0.0f;
    // Nose straight down or up: the roof shows which way it was going.
    if (glm::length(heading) < 1e-3f) heading = transform().up() * glm::vec3(1, 0, 1);
    // Keeps normalize below from dividing by a zero length.
    if (glm::length(heading) < 1e-3f) heading = {0, 0, 1};
    // Moving the transform teleports the body at the next step.
    transform().setPosition(transform().position() + glm::vec3(0, kSelfRightLift, 0));
    transform().setRotation(glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0)));
    // Without this the car would carry its slide and tumble into the upright pose and could roll
    // over again.
    body_->setVelocity(glm::vec3(0.0f));
    body_->setAngularVelocity(glm::vec3(0.0f));
    // Puts the springs back to rest length, so compression from before the move gives no kick.
    vehicle_->resetSuspension();
}

// This order has to match kCornerSigns and isFront; unset or destroyed visuals come back as null.
std::array<engine::GameObject*, 4> VehicleController::wheelVisuals() const {
    return {wheelFrontLeft.get(), wheelFrontRight.get(), wheelRearLeft.get(), wheelRearRight.get()};
}

void VehicleController::placeWheelVisuals() {
    if (!vehicle_) return;
    const auto visuals = wheelVisuals();
    // Bullet steps the vehicle after moving the chassis, so these are current.
    for (int i = 0; i < kWheelCount; ++i) {
        if (!visuals[i]) continue;
        // The pose holds suspension travel, steering and spin in world space, so it replaces
        // whatever position and rotation the visual had.
        const btTransform& pose = vehicle_->getWheelTransformWS(i);
        visuals[i]->transform().setPosition(toGlm(pose.getOrigin()));
        visuals[i]->transform().setRotation(toGlm(pose.getRotation()));
    }
}

namespace {
// Values the wheels cannot work with fail the scene load, naming the field.
std::string checkVehicle(const VehicleController& v) {
    if (v.wheelRadius <= 0.0f) return "wheelRadius must be above 0";
    if (v.suspensionRestLength <= 0.0f) return "suspensionRestLength must be above 0";
    if (v.maxSpeed <= 0.0f) return "maxSpeed must be above 0";
    // Zero is allowed for both: an empty tank means the car never boosts, and no refill means one
    // tank has to last.
    if (v.boostTank < 0.0f || v.boostRefillRate < 0.0f) return "boostTank and boostRefillRate must not be below 0";
    return {};
}
}  // namespace

void VehicleController::bind(engine::Binder<VehicleController>& binder) {
    binder.field("motorForce", &VehicleController::motorForce)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("dampingCompression", &VehicleController::dampingCompression)
        .field("dampingRelaxation", &VehicleController::dampingRelaxation)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("wheelFrontLeft", &VehicleController::wheelFrontLeft)
        .field("wheelFrontRight", &VehicleController::wheelFrontRight)
        .field("wheelRearLeft", &VehicleController::wheelRearLeft)
        .field("wheelRearRight", &VehicleController::wheelRearRight)
        .field("boostEffect", &VehicleController::boostEffect)
        .field("boostForce", &VehicleController::boostForce)
        .field("boostTank", &VehicleController::boostTank)
        .field("boostRefillRate", &VehicleController::boostRefillRate)
        .field("selfRightDelay", &VehicleController::selfRightDelay)
        .validate(checkVehicle);
}

}  // namespace kits
