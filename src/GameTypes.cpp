/*
 * Fills one type registry by calling the registration functions of the engine modules, the kits
 * and the game's modules in turn. No state is kept here: the registry passed in carries the
 * result, and what this code decides is the order of the calls. The render types are not in the
 * list, so a caller that needs them registers them itself, as the fuzz world does.
 */
#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "fx/FxTypes.h"
#include "hero/HeroTypes.h"
#include "kits/ai/AiKitTypes.h"
#include "kits/character/CharacterKitTypes.h"
#include "kits/minimap/MinimapKitTypes.h"
#include "kits/navigation/NavAgent.h"
#include "kits/vehicle/VehicleKitTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenusTypes.h"
#include "mission/MissionTypes.h"
#include "promo/PromoTypes.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
    // Platform first: the game's classes extend the kits' registrations.
    engine::registerUiTypes(types);
    engine::registerAudioTypes(types);
    engine::registerPhysicsTypes(types);
    engine::registerAnimationTypes(types);
    kits::registerCharacterKitTypes(types);
    kits::registerAiKitTypes(types);
    navigation::registerNavAgent(types);
    kits::registerVehicleKitTypes(types);
    kits::registerMinimapKitTypes(types);

    // The game's own modules start here; one that extends a kit's registration has to stay below
    // that kit's call.
    ads::registerAdsTypes(types);
    menus::registerMenusTypes(types);
    level::registerLevelTypes(types);
    mission::registerMissionTypes(types);
    hero::registerHeroTypes(types);
    fx::registerFxTypes(types);
    promo::registerPromoTypes(types);
}

}  // namespace game
