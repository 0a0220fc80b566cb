/*
 * Registers the two level components under the names the type registry knows them by.
 */
#include "level/LevelTypes.h"

#include "engine/core/Binder.h"
#include "level/level_setting.h"
#include "level/vGameController.h"

namespace level {

void registerLevelTypes(engine::TypeRegistry& types) {
    types.add<vGameController>("vGameController");
    types.add<level_setting>("level_setting");
}

}  // namespace level
