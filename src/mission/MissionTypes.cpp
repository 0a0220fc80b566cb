#include "mission/MissionTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "mission/DroneFlight.h"
#include "mission/EnemyBullet.h"
#include "mission/EnemyCharacter.h"
#include "mission/EnemyShooter.h"
#include "mission/EnemyVoice.h"
#include "mission/Increase_Health.h"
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

namespace {
std::string checkRoute(const Patrolligpoints& p) {
    if (!p.sequenced && p.waypoints.empty()) return "a free route (sequenced false) needs at least one waypoint";
    // A sequenced route starts at waypoint `number`; one past the list never moves.
    const auto count = static_cast<std::int64_t>(p.waypoints.size());
    if (p.sequenced && count > 0 && (p.number < 0 || p.number >= count))
        return "field 'number' (" + std::to_string(p.number) + ") must name a waypoint, 0 to " +
               std::to_string(count - 1);
    return "";
}
}  // namespace

void registerMissionTypes(engine::TypeRegistry& types) {
    const engine::TypeInfo* ai = types.find("AICharacter");
    auto enemy = types.add<EnemyCharacter>("EnemyCharacter");
    if (ai) enemy.inherit(*ai);
    enemy.field("score", &EnemyCharacter::score);
    types.add<EnemyBullet>("EnemyBullet")
        .field("speed", &EnemyBullet::speed)
        .field("damage", &EnemyBullet::damage)
        .field("radius", &EnemyBullet::radius)
        .field("lifetime", &EnemyBullet::lifetime);
    types.add<EnemyShooter>("EnemyShooter")
        .field("bullet", &EnemyShooter::bullet)
        .field("shot", &EnemyShooter::shot)
        .field("range", &EnemyShooter::range)
        .field("fireInterval", &EnemyShooter::fireInterval)
        .field("bulletSpeed", &EnemyShooter::bulletSpeed)
        .field("muzzleHeight", &EnemyShooter::muzzleHeight)
        .field("aimHeight", &EnemyShooter::aimHeight);
    types.add<DroneFlight>("DroneFlight")
        .field("body", &DroneFlight::body)
        .field("hoverHeight", &DroneFlight::hoverHeight)
        .field("meetHeight", &DroneFlight::meetHeight)
        .field("meetDistance", &DroneFlight::meetDistance)
        .field("lowestHeight", &DroneFlight::lowestHeight)
        .field("climbRate", &DroneFlight::climbRate)
        .field("fallRate", &DroneFlight::fallRate);
    types.add<EnemyVoice>("EnemyVoice")
        .field("alert", &EnemyVoice::alert)
        .field("strike", &EnemyVoice::strike)
        .field("fall", &EnemyVoice::fall);

    types.add<dec_health>("dec_health");
    types.add<destroy_enemy>("destroy_enemy");
    types.add<Patrolligpoints>("Patrolligpoints")
        .field("waypoints", &Patrolligpoints::waypoints)
        .field("number", &Patrolligpoints::number)
        .field("speed", &Patrolligpoints::speed)
        .field("Stop", &Patrolligpoints::Stop)
        .field("sequenced", &Patrolligpoints::sequenced)
        .field("StoppingDistance", &Patrolligpoints::StoppingDistance)
        .validate(checkRoute);
    types.add<key_check>("key_check");
    types.add<ObjectiveArrows>("ObjectiveArrows")
        .field("targets", &ObjectiveArrows::targets)
        .field("names", &ObjectiveArrows::names)
        .field("arrows", &ObjectiveArrows::arrows)
        .field("cameras", &ObjectiveArrows::cameras)
        .field("edgeMargin", &ObjectiveArrows::edgeMargin)
        .field("topMargin", &ObjectiveArrows::topMargin)
        .field("aimHeight", &ObjectiveArrows::aimHeight);
    types.add<bottle_1>("bottle_1").field("power1", &bottle_1::power1);
    types.add<bottle_2>("bottle_2").field("power2", &bottle_2::power2);
    types.add<map_get>("map_get").field("New_Enemies", &map_get::New_Enemies);
    types.add<police_active>("police_active").field("Police_Man_Enemies", &police_active::Police_Man_Enemies);
    types.add<Second_On>("Second_On").field("Second_Enemy", &Second_On::Second_Enemy).field("hogya", &Second_On::hogya);
    types.add<door_check>("door_check")
        .field("prisoner", &door_check::prisoner)
        .field("Cage", &door_check::Cage)
        .field("ok", &door_check::ok);
    types.add<missionComplete>("missionComplete").method("LevelComplete", &missionComplete::LevelComplete);
    types.add<story_can_enem_contr>("story_can_enem_contr")
        .field("story_canvas", &story_can_enem_contr::story_canvas)
        .method("story_continue", &story_can_enem_contr::story_continue);
    types.add<Increase_Health>("Increase_Health");
}

}  // namespace mission
