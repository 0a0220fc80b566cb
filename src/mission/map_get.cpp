/*
 * Activates New_Enemies when assigned, then removes the map object.
 */
#include "mission/map_get.h"

#include "engine/core/World.h"

namespace mission {

void map_get::heroEntered() {
    if (New_Enemies) New_Enemies->setActive(true);
    world().destroy(gameObject());
}

}  // namespace mission
