/*
 * Lets only colliders tagged "Player" through to heroEntered(), which the derived class supplies.
 */
#include "mission/PlayerTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace mission {

void PlayerTrigger::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    heroEntered();
}

}  // namespace mission
