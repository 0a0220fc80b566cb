#include "level/LevelTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/character/ThirdPersonController.h"
#include "level/level_setting.h"
#include "level/vGameController.h"

namespace level {

namespace {
void registerController(engine::TypeRegistry& types) {
    using C = vGameController;
    types.add<C>("vGameController")
        .field("Players", &C::Players)
        .field("Profile_Pic", &C::Profile_Pic)
        .field("player22", &C::player22)
        .field("anim", &C::anim)
        .field("level", &C::level)
        .field("canvas_failed", &C::canvas_failed)
        .field("canvas_MC", &C::canvas_MC)
        .field("canvas_Pause", &C::canvas_Pause)
        .field("Score", &C::Score)
        .field("Score_Gain", &C::Score_Gain)
        .field("Score_failed", &C::Score_failed)
        .field("Timer", &C::Timer)
        .field("Instruction_Pannel", &C::Instruction_Pannel)
        .field("Goals", &C::Goals)
        .field("Goal_Text", &C::Goal_Text)
        .field("Kills", &C::Kills)
        .field("Score_Run", &C::Score_Run)
        .field("mobile_control", &C::mobile_control)
        .field("failed", &C::failed)
        .field("pause_bttn", &C::pause_bttn)
        .field("car_btn", &C::car_btn)
        .field("hero_btn", &C::hero_btn)
        .field("Race", &C::Race)
        .field("Brake", &C::Brake)
        .field("Leftt", &C::Leftt)
        .field("Rightt", &C::Rightt)
        .field("NOS", &C::NOS)
        .field("car_canvas", &C::car_canvas)
        .field("car_camera", &C::car_camera)
        .field("particles", &C::particles)
        .field("win_sound", &C::win_sound)
        .field("fail_sound", &C::fail_sound)
        .field("minmap_O", &C::minmap_O)
        .field("Health_Bar", &C::Health_Bar)
        .field("background_sound", &C::background_sound)
        .field("MissionCompleted", &C::MissionCompleted)
        .field("MissionFailed", &C::MissionFailed)
        .field("spawnPoint", &C::spawnPoint)
        .field("playerTemplate", &C::playerTemplate)
        .field("OnReloadGame", &C::OnReloadGame)
        .field("currentPlayer", &C::currentPlayer)
        .field("currentController", &C::currentController)
        .field("Vol", &C::Vol)
        .method("Continue", &C::Continue)
        .method("pause", &C::pause)
        .method("resume", &C::resume)
        .method("Restart", &C::Restart)
        .method("home", &C::home)
        .method("exit", &C::exit)
        .method("Rate_now", &C::Rate_now)
        .method("Next_Level", &C::Next_Level)
        .method("ResetScene", &C::ResetScene)
        .method("OnCharacterDead", &C::OnCharacterDead)
        .method("Spawn", &C::Spawn);
}
}  // namespace

void registerLevelTypes(engine::TypeRegistry& types) {
    registerController(types);
    types.add<level_setting>("level_setting")
        .field("enemies", &level_setting::enemies)
        .field("Player", &level_setting::Player)
        .field("Position", &level_setting::Position)
        .field("mission_time", &level_setting::mission_time);
}

}  // namespace level
