/*
 * Finds the marker by tag, then copies its rotation and applies the push as a force.
 */
#include "hero/MarkerPush.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace hero {

void MarkerPush::update() {
    // While the marker is missing, the search repeats every frame and the object is neither turned
    // nor pushed.
    if (!paticle_location) paticle_location = world().findWithTag("paticle_location");
    if (!paticle_location) return;
    transform().setRotation(paticle_location->transform().rotation());
    if (auto* body = getComponent<engine::Rigidbody>())
        body->addForce(paticle_location->transform().forward() * push_, engine::ForceMode::Force);
}

}  // namespace hero
