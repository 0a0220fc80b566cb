/*
 * Switches the linked group on, if one is set, before asking the world to destroy this object.
 */
#include "mission/map_get.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"

namespace mission {

void map_get::heroEntered() {
    if (New_Enemies) New_Enemies->setActive(true);
    world().destroy(gameObject());
}

void map_get::bind(engine::Binder<map_get>& binder) {
    binder.field("New_Enemies", &map_get::New_Enemies);
}

}  // namespace mission
