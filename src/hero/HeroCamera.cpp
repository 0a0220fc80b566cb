#include "hero/HeroCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "hero/CharacterChoice.h"
#include "hero/FlyingController.h"
#include "kits/ai/AICharacter.h"

namespace hero {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float response(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

// The nearest distance between segments p0-p1 and q0-q1, and where it falls
// on the first (0 at p0, 1 at p1).
float segmentDistance(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1, float& s) {
    const glm::vec3 d1 = p1 - p0;
    const glm::vec3 d2 = q1 - q0;
    const glm::vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float t = 0.0f;
    s = 0.0f;
    if (a <= 1e-8f && e <= 1e-8f) return glm::length(r);
    if (a <= 1e-8f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-8f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 1e-8f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::distance(p0 + d1 * s, q0 + d2 * t);
}

glm::quat lookRotation(const glm::vec3& from, const glm::vec3& at) {
    const glm::vec3 d = glm::normalize(at - from);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
    return engine::quatFromEuler({pitch, yaw, 0.0f});
}

bool engaged(const kits::AICharacter& enemy) {
    using State = kits::AICharacter::State;
    return !enemy.isDead && enemy.currentHealth > 0.0f && enemy.gameObject().activeInHierarchy() &&
           (enemy.state() == State::Chase || enemy.state() == State::Attack);
}

float flatDistance(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.0f;
    return glm::distance(a, b);
}

}  // namespace

void HeroCamera::chooseTarget() {
    if (const auto* chosen = chosenEntry(*this, transformer, "transformer")) target = *chosen;
}

void HeroCamera::bind(engine::Binder<HeroCamera>& binder) {
    binder.base<ThirdPersonCamera>().field("transformer", &HeroCamera::transformer);
}

glm::vec3 HeroCamera::centreOf(const kits::AICharacter& enemy) {
    const engine::Transform& t = enemy.transform();
    if (const auto* capsule = enemy.getComponent<engine::CapsuleCollider>())
        return t.position() + t.rotation() * capsule->center;
    return t.position() + kUp;
}

glm::vec3 HeroCamera::heroCentre() const {
    const engine::Transform& t = target->transform();
    if (const auto* capsule = target->getComponent<engine::CapsuleCollider>())
        return t.position() + t.rotation() * capsule->center;
    return t.position() + kUp * height * 0.5f;
}

bool HeroCamera::flying() const {
    const auto* wings = target ? target->getComponent<FlyingController>() : nullptr;
    return wings && wings->isFlying;
}

void HeroCamera::lateUpdate() {
    ThirdPersonCamera::lateUpdate();
    if (!target || !initialised()) return;
    if (!camera_) camera_ = getComponent<engine::Camera>();
    kitEye_ = transform().position();
    kitRotation_ = transform().rotation();
    const float dt = static_cast<float>(world().time().deltaTime);
    if (flying() || flightBlend_ > 0.01f) {
        framed_.reset();
        frameFlight(dt);
    } else {
        frameFight(dt);
    }
    applyShake(dt);
}

void HeroCamera::shake(float metres, float seconds) {
    if (seconds <= 0.0f) return;
    const float now = shakeLeft_ > 0.0f ? shakeMetres_ * shakeLeft_ / shakeSeconds_ : 0.0f;
    if (metres < now) return;
    shakeMetres_ = metres;
    shakeSeconds_ = seconds;
    shakeLeft_ = seconds;
}

// On top of the pose just placed, which the next frame places afresh: the
// shake never builds up in the camera's own state.
void HeroCamera::applyShake(float dt) {
    if (shakeLeft_ <= 0.0f) return;
    const float fade = shakeLeft_ / shakeSeconds_;
    const float t = (shakeSeconds_ - shakeLeft_) * kShakeRate * 6.2831853f;
    const glm::vec3 tremble(std::sin(t * 1.0f), std::sin(t * 1.37f + 1.1f), std::sin(t * 0.83f + 2.3f));
    transform().setPosition(transform().position() + tremble * (shakeMetres_ * fade * fade));
    shakeLeft_ -= dt;
}

kits::AICharacter* HeroCamera::engagedEnemy() {
    const double now = world().time().time;
    if (now - enemiesReadAt_ >= kRelookSeconds) {
        enemiesReadAt_ = now;
        enemies_.clear();
        for (kits::AICharacter* enemy : world().findObjectsOfType<kits::AICharacter>()) enemies_.emplace_back(enemy);
    }
    const glm::vec3 at = target->transform().position();
    kits::AICharacter* nearest = nullptr;
    float best = kFightRange;
    for (const auto& enemy : enemies_) {
        if (!enemy || !engaged(*enemy)) continue;
        const float d = flatDistance(at, enemy->transform().position());
        if (d < best) {
            best = d;
            nearest = enemy.get();
        }
    }
    return nearest;
}

// The nearest framing to the last that shows the fight: kept while it
// still does, eased toward the cheapest one; the aim eases toward the enemy
// and back.
void HeroCamera::frameFight(float dt) {
    kits::AICharacter* enemy = engagedEnemy();
    framed_ = enemy;
    if (enemy) lastEnemy_ = centreOf(*enemy);
    const float ease = dt > 0.0f ? response(kBlendRate, dt) : 1.0f;
    fightBlend_ += ((enemy ? 1.0f : 0.0f) - fightBlend_) * ease;
    if (!enemy) {
        turn_ -= turn_ * ease;
        rise_ -= rise_ * ease;
        if (fightBlend_ > 0.001f || rise_ > 0.01f || std::abs(turn_) > 0.01f) place(framing(turn_, rise_, lastEnemy_));
        return;
    }
    // Eased toward the cheapest framing while the way there frames the
    // fight; else at once to the one nearest the last.
    float turn = turn_;
    float rise = rise_;
    if (search(lastEnemy_, [](float t, float r, float, float) { return std::abs(t) * kMetresPerDegree + r; }, turn,
               rise)) {
        turn = turn_ + (turn - turn_) * ease;
        rise = rise_ + (rise - rise_) * ease;
    }
    if (!framesWell(framing(turn, rise, lastEnemy_), lastEnemy_)) {
        turn = turn_;
        rise = rise_;
        search(lastEnemy_, [](float t, float r, float lastTurn, float lastRise) {
            return std::abs(t - lastTurn) * kMetresPerDegree + std::abs(r - lastRise);
        }, turn, rise);
    }
    turn_ = turn;
    rise_ = rise;
    place(framing(turn_, rise_, lastEnemy_));
}

// The framing of least cost that frames the fight, into `turn` and `rise`
// (which come in as the last); false when none does. Both costs grow with
// the rise beyond the last one: past it, a rise that costs more than the
// best at its cheapest turn (none, or the last) ends the search.
template <class Cost>
bool HeroCamera::search(const glm::vec3& enemy, Cost cost, float& turn, float& rise) const {
    const float lastTurn = turn;
    const float lastRise = rise;
    float best = std::numeric_limits<float>::max();
    for (float r = 0.0f; r <= kMostRise; r += kRiseStep) {
        const float least = std::min(cost(0.0f, r, lastTurn, lastRise), cost(lastTurn, r, lastTurn, lastRise));
        if (least >= best) {
            if (r >= lastRise) break;
            continue;
        }
        for (float t = -kMostTurn; t <= kMostTurn; t += kTurnStep) {
            const float c = cost(t, r, lastTurn, lastRise);
            if (c >= best || !framesWell(framing(t, r, enemy), enemy)) continue;
            best = c;
            turn = t;
            rise = r;
        }
    }
    return best < std::numeric_limits<float>::max();
}

HeroCamera::Pose HeroCamera::framing(float turn, float rise, const glm::vec3& enemy) const {
    const glm::vec3 pivot = target->transform().position() + kUp * height;
    const glm::quat orbit = glm::angleAxis(glm::radians(turn), kUp);
    glm::vec3 back = orbit * (kitRotation_ * glm::vec3(0.0f, 0.0f, -1.0f));
    back.y = 0.0f;
    if (glm::length(back) > 1e-4f) back = glm::normalize(back);
    const glm::vec3 orbited = pivot + orbit * (kitEye_ - pivot);
    const glm::vec3 eye = orbited + kUp * rise + back * (rise * kPullBackPerRise);
    const glm::vec3 aim = pivot + (enemy - pivot) * (kAimShare * fightBlend_);
    return {eye, glm::slerp(orbit * kitRotation_, lookRotation(eye, aim), fightBlend_)};
}

bool HeroCamera::framesWell(const Pose& pose, const glm::vec3& enemy) const {
    return !heroCovers(pose.eye, enemy) && inPicture(pose.eye, pose.rotation, enemy) &&
           inPicture(pose.eye, pose.rotation, heroCentre());
}

// Walls win over the framing: the camera stops short of them.
void HeroCamera::place(const Pose& pose) {
    transform().setPosition(clearOfWalls(kitEye_, pose.eye));
    transform().setRotation(pose.rotation);
}

// As far from `from` toward `to` as the camera's sphere goes before a wall.
glm::vec3 HeroCamera::clearOfWalls(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    auto* physics = world().system<engine::PhysicsWorld>();
    if (!physics || length < 1e-3f) return to;
    const auto hit = physics->sphereCast(from, clipRadius, way / length, length, cullingLayers, target.get());
    return hit ? from + way / length * std::max(0.0f, hit->distance - kWallMargin) : to;
}

bool HeroCamera::heroCovers(const glm::vec3& eye, const glm::vec3& point) const {
    if (!target) return false;
    const auto* capsule = target->getComponent<engine::CapsuleCollider>();
    if (!capsule) return false;
    const engine::Transform& t = target->transform();
    const glm::vec3 centre = t.position() + t.rotation() * capsule->center;
    const glm::vec3 axis = t.rotation() * kUp;
    const float half = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
    float along = 0.0f;
    const float apart = segmentDistance(eye, point, centre - axis * half, centre + axis * half, along);
    // What lies beyond the point cannot hide it.
    return apart < capsule->radius + bodyMargin && along < 1.0f;
}

bool HeroCamera::inPicture(const glm::vec3& eye, const glm::quat& rotation, const glm::vec3& point) const {
    if (!camera_) return true;
    // As the transform makes a camera's view: looking down its -Z.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rotation);
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
    const glm::vec4 clip = camera_->projectionMatrix() * view * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return std::abs(ndc.x) < kPictureMargin && std::abs(ndc.y) < kPictureMargin;
}

// Behind and above, looking down a little along the kit's heading, which
// swings behind the flying hero at its own pace (swinging at once with the
// hero's every turn would turn its camera-relative stick with it).
void HeroCamera::frameFlight(float dt) {
    const float blendTo = flying() ? 1.0f : 0.0f;
    flightBlend_ = dt > 0.0f ? flightBlend_ + (blendTo - flightBlend_) * response(kBlendRate, dt) : blendTo;
    glm::vec3 heading = kitRotation_ * glm::vec3(0.0f, 0.0f, 1.0f);
    heading.y = 0.0f;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 feet = target->transform().position();
    const glm::vec3 eye = clearOfWalls(feet + kUp * height, feet + kUp * kFlightHeight - heading * kFlightDistance);
    const float yaw = glm::degrees(std::atan2(heading.x, heading.z));
    const glm::quat rotation = engine::quatFromEuler({kFlightPitch, yaw, 0.0f});
    place({glm::mix(kitEye_, eye, flightBlend_), glm::slerp(kitRotation_, rotation, flightBlend_)});
}

}  // namespace hero
