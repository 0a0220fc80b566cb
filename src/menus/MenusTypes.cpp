#include "menus/MenusTypes.h"

#include "menus/LevelManager.h"

namespace menus {

void registerMenusTypes(engine::TypeRegistry& types) { types.add<LevelManager>("LevelManager"); }

}  // namespace menus
