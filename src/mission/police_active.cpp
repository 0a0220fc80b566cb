/*
 * Switches the linked group on, if one is set, then disables this object's box collider, if it has
 * one, leaving the object itself active.
 */
#include "mission/police_active.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace mission {

void police_active::heroEntered() {
    if (Police_Man_Enemies) Police_Man_Enemies->setActive(true);
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void police_active::bind(engine::Binder<police_active>& binder) {
    binder.field("Police_Man_Enemies", &police_active::Police_Man_Enemies);
}

}  // namespace mission
