#include "mission/HitReaction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "mission/HitImpact.h"
#include "mission/ParentSearch.h"

namespace mission {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float easeOut(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }

}  // namespace

void HitReaction::start() {
    for (engine::MeshRenderer* r : gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
        renderers_.emplace_back(r);
}

void HitReaction::hitBy(const engine::Collider& blow) {
    const glm::vec3 centre = transform().position() + kUp * middle;
    const glm::vec3 from = blow.transform().position();
    const glm::vec3 toBlow = from - centre;
    const float apart = glm::length(toBlow);
    const glm::vec3 contact = apart > 1e-4f ? centre + toBlow * (std::min(apart, reach) / apart) : centre;

    flash(true);
    flashedIn_ = world().time().frameCount;
    const HitImpact* impact = findInParents<HitImpact>(blow.gameObject());
    if (engine::GameObject* effect = impact && impact->burst ? impact->burst.get() : sparks.get()) {
        effect->transform().setPosition(contact);
        effect->setActive(false);
        effect->setActive(true);
    }

    glm::vec3 away(-toBlow.x, 0.0f, -toBlow.z);
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : -transform().forward();
    const bool throws = impact && (impact->throwDistance > 0.0f || impact->throwHeight > 0.0f);
    // A throw outlasts a stagger; a stagger does not cut a throw short.
    if (!throws && push_.active() && push_.height > 0.0f) return;
    push_ = throws ? Push{away, impact->throwDistance * throwShare, impact->throwHeight * throwShare, kThrowDegrees,
                          kThrowSeconds}
                   : Push{away, 0.0f, 0.0f, kStaggerDegrees, kStaggerSeconds};
    pushedSoFar_ = 0.0f;
}

void HitReaction::flash(bool on) {
    flashing_ = on;
    for (const auto& r : renderers_)
        if (r) r->flash = on ? 1.0f : 0.0f;
}

// A throw across the ground moves the enemy itself (its agent takes the
// nudges as the game's); the lift and the lean are its body's.
void HitReaction::update() {
    if (!push_.active()) return;
    push_.elapsed = std::min(push_.elapsed + static_cast<float>(world().time().deltaTime), push_.seconds);
    const float along = push_.distance * easeOut(push_.elapsed / push_.seconds);
    transform().setPosition(transform().position() + push_.away * (along - pushedSoFar_));
    pushedSoFar_ = along;
}

void HitReaction::lateUpdate() {
    // Lit in the frame of the blow, plain again in the next.
    if (flashing_ && world().time().frameCount != flashedIn_) flash(false);
    poseBody();
}

void HitReaction::poseBody() {
    engine::GameObject* b = body.get();
    if (!b || (!posed_ && !push_.active())) return;
    engine::Transform& t = b->transform();
    // Animation posed the body since we did: that pose is the one to add to.
    const bool untouched = posed_ && t.localPosition() == written_.position && t.localRotation() == written_.rotation;
    if (!untouched) base_ = {t.localPosition(), t.localRotation()};
    if (!push_.active()) {
        t.setLocalPosition(base_.position);
        t.setLocalRotation(base_.rotation);
        posed_ = false;
        return;
    }
    const float x = push_.elapsed / push_.seconds;
    // In the parent's axes: the enemy turns about its up axis only.
    const glm::quat toParent = glm::inverse(b->parent() ? b->parent()->transform().rotation() : glm::quat(1, 0, 0, 0));
    const glm::vec3 lift = toParent * (kUp * (push_.height * 4.0f * x * (1.0f - x)));
    const glm::vec3 axis = toParent * glm::cross(kUp, push_.away);
    const glm::quat lean = glm::angleAxis(glm::radians(push_.degrees * std::sin(3.14159265f * x)), axis);
    t.setLocalPosition(base_.position + lift);
    t.setLocalRotation(lean * base_.rotation);
    // As the transform keeps them (it normalises turns), to know our own pose next frame.
    written_ = {t.localPosition(), t.localRotation()};
    posed_ = true;
}

void HitReaction::bind(engine::Binder<HitReaction>& binder) {
    binder.field("body", &HitReaction::body)
        .field("sparks", &HitReaction::sparks)
        .field("middle", &HitReaction::middle)
        .field("reach", &HitReaction::reach)
        .field("throwShare", &HitReaction::throwShare);
}

}  // namespace mission
