/*
 * Enters mission components in the engine's type registry, each under a string equal to its class
 * name. The classes come in through their headers, and the one function below makes the whole
 * list.
 */
#include "mission/MissionTypes.h"

#include "engine/core/Binder.h"
#include "mission/DroneFlight.h"
#include "mission/EnemyBullet.h"
#include "mission/EnemyCharacter.h"
#include "mission/EnemyShooter.h"
#include "mission/EnemyVoice.h"
#include "mission/HitImpact.h"
#include "mission/HitReaction.h"
#include "mission/Increase_Health.h"
#include "mission/ObjectiveArrows.h"
#include "mission/Patrolligpoints.h"
#include "mission/Second_On.h"
#include "mission/bottle_1.h"
#include "mission/bottle_2.h"
#include "mission/dec_health.h"
#include "mission/destroy_enemy.h"
#include "mission/door_check.h"
#include "mission/key_check.h"
#include "mission/ObjectiveArrows.h"
#include "mission/map_get.h"
#include "mission/missionComplete.h"
#include "mission/police_active.h"
#include "mission/story_can_enem_contr.h"

namespace mission {

// The strings are literals, so renaming a class in C++ leaves its registered name as it was.
void registerMissionTypes(engine::TypeRegistry& types) {
    types.add<EnemyCharacter>("EnemyCharacter");
    types.add<EnemyBullet>("EnemyBullet");
    types.add<EnemyShooter>("EnemyShooter");
    types.add<DroneFlight>("DroneFlight");
    types.add<EnemyVoice>("EnemyVoice");
    // Declares no bind() of its own: the damage is a constant, and start() finds the references.
    types.add<dec_health>("dec_health");
    types.add<HitImpact>("HitImpact");
    types.add<HitReaction>("HitReaction");
    types.add<destroy_enemy>("destroy_enemy");
    types.add<Patrolligpoints>("Patrolligpoints");
    types.add<key_check>("key_check");
    types.add<ObjectiveArrows>("ObjectiveArrows");
    // Both bottles derive from PlayerTrigger, which is abstract and so has no entry itself.
    types.add<bottle_1>("bottle_1");
    types.add<bottle_2>("bottle_2");
    types.add<map_get>("map_get");
    types.add<police_active>("police_active");
    types.add<Second_On>("Second_On");
    types.add<door_check>("door_check");
    types.add<missionComplete>("missionComplete");
    types.add<story_can_enem_contr>("story_can_enem_contr");
    // No bind() here either: the heal is a constant and the pending flag belongs to the class.
    types.add<Increase_Health>("Increase_Health");
}

}  // namespace mission
