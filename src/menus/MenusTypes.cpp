#include "menus/MenusTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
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

namespace {
void registerLoading(engine::TypeRegistry& types) {
    types.add<Next_Scene>("Next_Scene").field("Next_Scene_Name", &Next_Scene::Next_Scene_Name);
    types.add<loading_handler>("loading_handler")
        .field("instruction", &loading_handler::instruction)
        .method("ok", &loading_handler::ok);
    types.add<loadingScript>("loadingScript");
    types.add<loadingHandle>("loadingHandle").field("BG_loading", &loadingHandle::BG_loading);
    types.add<DontDestroyonload>("DontDestroyonload");
    types.add<DontDestroOnload>("DontDestroOnload");
    types.add<Dontdestroyonload_sound>("Dontdestroyonload_sound");
    types.add<canvas_setting>("canvas_setting")
        .field("result", &canvas_setting::result)
        .field("score", &canvas_setting::score)
        .field("btn1", &canvas_setting::btn1)
        .field("btn2", &canvas_setting::btn2)
        .field("btn3", &canvas_setting::btn3);
    types.add<exit_setting>("exit_setting")
        .field("BG", &exit_setting::BG)
        .field("rate_us", &exit_setting::rate_us)
        .field("rate_us_text", &exit_setting::rate_us_text)
        .field("btn_s", &exit_setting::btn_s);
}

void registerLevelSelection(engine::TypeRegistry& types) {
    using L = LevelManager;
    types.add<L>("LevelManager")
        .field("TotalNumberOfLevels", &L::TotalNumberOfLevels)
        .field("SceneToNavigate", &L::SceneToNavigate)
        .field("MadIcons", &L::MadIcons)
        .field("NextLevel", &L::NextLevel)
        .field("WonMarks", &L::WonMarks)
        .field("LockedSound", &L::LockedSound)
        .method("MadClick", &L::MadClick)
        .method("Reset", &L::Reset)
        .method("Back", &L::Back)
        .method("WatchVideo", &L::WatchVideo);
    types.add<LevelManagerFunctions>("LevelManagerFunctions")
        .method("ResetLevel", &LevelManagerFunctions::ResetLevel)
        .method("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);
    types.add<DeveloperOnly>("DeveloperOnly");
    types.add<PanelSwitch>("PanelSwitch").method("open", &PanelSwitch::open).method("close", &PanelSwitch::close);
}

void registerShop(engine::TypeRegistry& types) {
    using S = inapppurchase;
    types.add<S>("inapppurchase")
        .field("items", &S::items)
        .field("Car", &S::Car)
        .field("Animations", &S::Animations)
        .field("Prices", &S::Prices)
        .field("price", &S::price)
        .field("TotalCoins", &S::TotalCoins)
        .field("BuyButton", &S::BuyButton)
        .field("PlayButton", &S::PlayButton)
        .field("PlayerPreference", &S::PlayerPreference)
        .field("Buy_canvas", &S::Buy_canvas)
        .field("SceneName", &S::SceneName)
        .field("currentItem", &S::currentItem)
        .field("BuyItem", &S::BuyItem)
        .field("Lockk", &S::Lockk)
        .field("Left_btn", &S::Left_btn)
        .field("Right_btn", &S::Right_btn)
        .field("Health", &S::Health)
        .field("Damage", &S::Damage)
        .field("Sprint", &S::Sprint)
        .field("P_Health", &S::P_Health)
        .field("P_Damage", &S::P_Damage)
        .field("P_Sprint", &S::P_Sprint)
        .field("tornado", &S::tornado)
        .field("heroName", &S::heroName)
        .method("NextItem", &S::NextItem)
        .method("PreviousItem", &S::PreviousItem)
        .method("Buy", &S::Buy)
        .method("Play", &S::Play)
        .method("WatchVideo", &S::WatchVideo)
        .method("HideBuy", &S::HideBuy)
        .method("back", &S::back);
}

void registerMainMenu(engine::TypeRegistry& types) {
    using H = Handling;
    types.add<H>("Handling")
        .field("rate_exit_canvas", &H::rate_exit_canvas)
        .field("exit_canvas", &H::exit_canvas)
        .field("vloume", &H::vloume)
        .field("VolumeOn", &H::VolumeOn)
        .field("VolumeOff", &H::VolumeOff)
        .field("CP_Pannel", &H::CP_Pannel)
        .field("b_g_img", &H::b_g_img)
        .field("loading_img", &H::loading_img)
        .field("Slider_pannel", &H::Slider_pannel)
        .field("Vol", &H::Vol)
        .field("background_sound", &H::background_sound)
        .method("play", &H::play)
        .method("rate_exit", &H::rate_exit)
        .method("rate_yes", &H::rate_yes)
        .method("rate_no_exit", &H::rate_no_exit)
        .method("exit_yes", &H::exit_yes)
        .method("exit_no", &H::exit_no)
        .method("VolumeHandler", &H::VolumeHandler)
        .method("slider_on", &H::slider_on)
        .method("slider_off", &H::slider_off)
        .method("moreapps", &H::moreapps)
        .method("hide_CP_Pannel", &H::hide_CP_Pannel);
}

void registerStories(engine::TypeRegistry& types) {
    types.add<MissonStatements>("MissonStatements")
        .field("currentLevel", &MissonStatements::currentLevel)
        .field("missionStatements", &MissonStatements::missionStatements)
        .field("letterPause", &MissonStatements::letterPause)
        .field("textcomp", &MissonStatements::textcomp)
        .field("tik", &MissonStatements::tik);
    types.add<Story>("Story")
        .field("story_canvas", &Story::story_canvas)
        .field("mobile_control", &Story::mobile_control)
        .field("hud_buttons", &Story::hud_buttons)
        .field("story_statement_text", &Story::story_statement_text)
        .field("tik", &Story::tik)
        .field("missionStatements", &Story::missionStatements)
        .field("story_start_on_enemies", &Story::story_start_on_enemies)
        .field("new_enemies_on", &Story::new_enemies_on)
        .field("conditiion_checker", &Story::conditiion_checker)
        .field("check", &Story::check)
        .field("letterPause", &Story::letterPause);
}
}  // namespace

void registerMenusTypes(engine::TypeRegistry& types) {
    registerLoading(types);
    registerLevelSelection(types);
    registerShop(types);
    registerMainMenu(types);
    registerStories(types);
}

}  // namespace menus
