/*
 * Enters the hero's component classes in the engine's type registry, each under a string that
 * spells its class name.
 */
#include "hero/HeroTypes.h"

#include "engine/core/Binder.h"
#include "hero/CarCamera.h"
#include "hero/FlyingController.h"
#include "hero/FlyingInput.h"
#include "hero/HeroCamera.h"
#include "hero/OccluderFade.h"
#include "hero/OccluderFade.h"
#include "hero/PlayAnimation.h"
#include "hero/PowerGainedBanner.h"
#include "hero/Power_Handler.h"
#include "hero/move_ball.h"
#include "hero/move_tornado.h"
#include "hero/player_height.h"
#include "hero/transform_control.h"

namespace hero {

void registerHeroTypes(engine::TypeRegistry& types) {
    // The names are plain literals, so renaming a class in C++ leaves its registered name as it
    // was.
    types.add<Power_Handler>("Power_Handler");
    types.add<move_ball>("move_ball");
    types.add<move_tornado>("move_tornado");
    types.add<transform_control>("transform_control");
    types.add<FlyingController>("FlyingController");
    types.add<FlyingInput>("FlyingInput");
    types.add<HeroCamera>("HeroCamera");
    types.add<CarCamera>("CarCamera");
    // Takes the HeroCamera from its own object at start; without one there, its lateUpdate returns
    // early and no prop fades.
    types.add<OccluderFade>("OccluderFade");
    types.add<player_height>("player_height");
    types.add<PowerGainedBanner>("PowerGainedBanner");
    types.add<PlayAnimation>("PlayAnimation");
}

}  // namespace hero
