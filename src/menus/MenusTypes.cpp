#include "menus/MenusTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "menus/DontDestroOnload.h"
#include "menus/DontDestroyonload.h"
#include "menus/Dontdestroyonload_sound.h"
#include "menus/LevelManager.h"

namespace menus {

void registerMenusTypes(engine::TypeRegistry& types) {
    types.add<LevelManager>("LevelManager");
    types.add<DontDestroyonload>("DontDestroyonload");
    types.add<DontDestroOnload>("DontDestroOnload");
    types.add<Dontdestroyonload_sound>("Dontdestroyonload_sound");
}

}  // namespace menus
