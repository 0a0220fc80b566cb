/*
 * Registers the menus' components with the type registry, each under a string equal to its class
 * name. A new component needs its header included above and a line in registerMenusTypes; helpers
 * that are not components, such as SceneNames, have no entry.
 */
#include "menus/MenusTypes.h"

#include "engine/core/Binder.h"
#include "menus/DeveloperOnly.h"
#include "menus/DontDestroOnload.h"
#include "menus/DontDestroyonload.h"
#include "menus/Dontdestroyonload_sound.h"
#include "menus/Handling.h"
#include "menus/LevelManager.h"
#include "menus/LevelManagerFunctions.h"
#include "menus/MissonStatements.h"
#include "menus/Next_Scene.h"
#include "menus/PanelSwitch.h"
#include "menus/Story.h"
#include "menus/canvas_setting.h"
#include "menus/exit_setting.h"
#include "menus/inapppurchase.h"
#include "menus/loadingHandle.h"
#include "menus/loadingScript.h"
#include "menus/loading_handler.h"

namespace menus {

void registerMenusTypes(engine::TypeRegistry& types) {
    types.add<Next_Scene>("Next_Scene");
    types.add<loading_handler>("loading_handler");
    types.add<loadingScript>("loadingScript");
    types.add<loadingHandle>("loadingHandle");
    // The next three names are easily confused: DontDestroyonload keeps its root across loads,
    // DontDestroOnload only guards against duplicates, and Dontdestroyonload_sound does both for
    // the music. A swapped string would attach the wrong behaviour without a compile error.
    types.add<DontDestroyonload>("DontDestroyonload");
    types.add<DontDestroOnload>("DontDestroOnload");
    types.add<Dontdestroyonload_sound>("Dontdestroyonload_sound");
    types.add<canvas_setting>("canvas_setting");
    types.add<exit_setting>("exit_setting");
    types.add<LevelManager>("LevelManager");
    types.add<LevelManagerFunctions>("LevelManagerFunctions");
    types.add<DeveloperOnly>("DeveloperOnly");
    types.add<PanelSwitch>("PanelSwitch");
    types.add<inapppurchase>("inapppurchase");
    types.add<Handling>("Handling");
    types.add<MissonStatements>("MissonStatements");
    types.add<Story>("Story");
}

}  // namespace menus
