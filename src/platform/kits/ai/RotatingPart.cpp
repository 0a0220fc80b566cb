/*
 * Turns an object a little each frame about a local axis, by speed times the frame's delta time.
 * An axis too short to normalise stops the turn and is logged at start, once per component.
 */
#include "kits/ai/RotatingPart.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace kits {

namespace {

// Compares the squared length, so an axis up to about 1e-6 long counts as zero; normalising it
// would divide by almost nothing.
bool usableAxis(const glm::vec3& axis) { return glm::dot(axis, axis) > 1e-12f; }

}  // namespace

void RotatingPart::start() {
    if (usableAxis(axis) || axisWarned_) return;
    axisWarned_ = true;
    world().log().error("RotatingPart: [" + gameObject().path() + "] zero axis");
}

void RotatingPart::update() {
    if (!usableAxis(axis)) return;
    const float angle = glm::radians(speed * static_cast<float>(world().time().deltaTime));
    // Local axis: the turn is applied on the object's side of its rotation.
    transform().setLocalRotation(glm::normalize(transform().localRotation() * glm::angleAxis(angle, glm::normalize(axis))));
}

void setRotatingPartsEnabled(engine::GameObject& root, bool enabled) {
    for (RotatingPart* part : root.getComponentsInChildren<RotatingPart>(true)) part->setEnabled(enabled);
}

void RotatingPart::bind(engine::Binder<RotatingPart>& binder) {
    binder.field("speed", &RotatingPart::speed).field("axis", &RotatingPart::axis);
}

}  // namespace kits
