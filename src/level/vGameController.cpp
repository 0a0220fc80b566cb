/*
 * Runs one mission from the instructions to an end screen. start() resets the state and shows the
 * level object, and Continue() starts the clock. lateUpdate() then counts the time down, refreshes
 * the display and tests the objective. A win starts MC(), a time-out or the hero's onDead event
 * starts dead(), and both finish in showEndScreen(). These paths share kill, failed, Mission and
 * time_run, while the kill target and the time left are statics of level_setting.
 */
#include "level/vGameController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdRequestPoints.h"
#include "ads/BannerAd.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/vehicle/VehicleCamera.h"
#include "level/StorePage.h"
#include "level/level_setting.h"
#include "shared/SavedProgress.h"
#include "shared/SceneSwitches.h"

namespace level {

using shared::CurrentLevelReader;
using shared::SavedProgress;
using shared::setActive;
using shared::setImageEnabled;
using shared::setJoystickImages;

namespace {
// An unassigned label is skipped, so callers need no test of their own.
template <class T>
void setText(const engine::Ref<engine::Text>& label, T value) {
    if (label) label->text = std::to_string(value);
}

// Null means the index is out of range. A non-null result can still point to an empty reference,
// so code that dereferences it must test both.
const engine::Ref<engine::GameObject>* entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}
}  // namespace

int vGameController::currentMission() const {
    return SavedProgress(world().prefs()).currentLevel(CurrentLevelReader::Mission);
}

void vGameController::start() {
    time_run = false;
    const int character = SavedProgress(world().prefs()).currentItemInPlay();
    const auto* portrait = entry(Profile_Pic, character);
    if (!portrait) {
        world().log().warning("Level: [" + gameObject().path() + "] no hero or portrait for character " +
                              std::to_string(character));
    }
    engine::Image* heroButtonImage = hero_btn ? hero_btn->getComponent<engine::Image>() : nullptr;
    engine::Image* portraitImage = portrait && *portrait ? (*portrait)->getComponent<engine::Image>() : nullptr;
    // The hero button borrows the character's portrait; if either image is missing it keeps its
    // own sprite.
    if (heroButtonImage && portraitImage) heroButtonImage->sprite = portraitImage->sprite;

    background_sound = world().findWithTag("sound");
    music_ = background_sound ? background_sound->getComponent<engine::AudioSource>() : nullptr;
    if (music_) music_->stop();
    kill = 0;
    failed = false;
    Mission = false;
    key = false;
    setActive(pause_bttn, false);
    setActive(car_btn, false);
    if (const auto* hero = entry(Players, character)) setActive(*hero, true);
    // The first portrait goes off before the chosen one comes on: for character 0 they are the
    // same object, and the reverse order would leave it hidden.
    if (!Profile_Pic.empty()) setActive(Profile_Pic.front(), false);
    if (portrait) setActive(*portrait, true);
    enemyscore = 0;
    mission_ = currentMission();
    showLevel(mission_, true);
    startScore_ = SavedProgress(world().prefs()).score();
    // No kill count equals -1, so the first showTally() sees a change even with kill at 0.
    shownKills_ = -1;
    setText(Score, startScore_);
    showGoal();
    setActive(Instruction_Pannel, true);
    setActive(mobile_control, false);
    setJoystickImages(world(), false);
    // Looked up after the chosen hero has been switched on above. The victory animation and the
    // health bar both depend on this object.
    player22 = world().findWithTag("Player");
    anim = player22 ? player22->getComponentInChildren<engine::Animator>() : nullptr;
    heroCharacter_ = player22 ? player22->getComponent<kits::ThirdPersonController>() : nullptr;
    bindHero();
}

// A controller already in the scene wins and ends the method; the template is spawned only if
// there is none and currentPlayer is empty. Spawn() adds its own death handler, so both ways lead
// to OnCharacterDead().
void vGameController::bindHero() {
    if (auto* controller = world().findObjectOfType<kits::ThirdPersonController>()) {
        currentPlayer = &controller->gameObject();
        currentController = controller;
        controller->onDead.add(*this, [this](engine::GameObject* hero) { OnCharacterDead(hero); });
        return;
    }
    if (!currentPlayer && playerTemplate && spawnPoint) Spawn(spawnPoint.get());
}

// Missions count from 1 and the list from 0: mission 3 is level[2], and mission 0 gives index -1,
// which entry() rejects. The warning is tied to showing, so hiding the same mission later does not
// log it again.
void vGameController::showLevel(int mission, bool shown) {
    const auto* levelObject = entry(level, mission - 1);
    if (!levelObject) {
        // Only the time-out can end such a mission.
        if (shown) world().log().warning("Level: no level object for mission " + std::to_string(mission));
        return;
    }
    setActive(*levelObject, shown);
}

void vGameController::Continue() {
    if (music_) music_->play();
    setActive(Instruction_Pannel, false);
    setActive(mobile_control, true);
    // Until this is set, lateUpdate() shows the time limit without reducing it, so reading the
    // instructions costs no time.
    time_run = true;
    setJoystickImages(world(), true);
    setActive(pause_bttn, true);
    setActive(car_btn, true);
}

// The states of the controls and the two form buttons are read before they are switched off,
// because resume() puts back exactly those; read afterwards, they would all be false. The map, the
// driving controls and the pause button are switched on by resume() without such a record.
void vGameController::pause() {
    setActive(canvas_Pause, true);
    // The controls would show under the menu and the large banner.
    controlsBeforePause_ = mobile_control && mobile_control->activeSelf();
    // The form's own button comes back, not both: they share a place.
    heroButtonBeforePause_ = hero_btn && hero_btn->activeSelf();
    carButtonBeforePause_ = car_btn && car_btn->activeSelf();
    setActive(mobile_control, false);
    setActive(pause_bttn, false);
    setActive(minmap_O, false);
    setActive(hero_btn, false);
    setActive(car_btn, false);
    ads::RequestBigBannerAd(world());
    setActive(Race, false);
    setActive(Brake, false);
    setImageEnabled(Leftt.get(), false);
    setImageEnabled(Rightt.get(), false);
    setActive(NOS, false);
    // The scale belongs to the world, not to the menu, so every way out has to restore it:
    // resume(), Restart(), home(), exit() and hidePanelsBehind() set it back to 1.
    world().setTimeScale(kPausedTimeScale);
}

void vGameController::resume() {
    ads::ShowInterstitial(world());
    ads::HideBigBanner(world());
    world().setTimeScale(1.0);
    setActive(minmap_O, true);
    setActive(hero_btn, heroButtonBeforePause_);
    setActive(car_btn, carButtonBeforePause_);
    setActive(canvas_Pause, false);
    setActive(mobile_control, controlsBeforePause_);
    setActive(pause_bttn, true);
    setActive(Race, true);
    setActive(Brake, true);
    setImageEnabled(Leftt.get(), true);
    setImageEnabled(Rightt.get(), true);
    setActive(NOS, true);
}

void vGameController::Restart() {
    ads::ShowInterstitial(world());
    ads::HideBigBanner(world());
    world().setTimeScale(1.0);
    setActive(canvas_Pause, false);
    // Goes through the "Loading" scene, unlike ResetScene(), which loads the active scene again
    // directly.
    world().loadScene("Loading");
}

void vGameController::home() {
    ads::ShowInterstitial(world());
    ads::HideBigBanner(world());
    world().setTimeScale(1.0);
    // A static flag, so the value outlives this controller when the scene changes.
    ads::BannerAd::showBanner = false;
    world().loadScene("Loading_mm");
}

void vGameController::exit() {
    world().setTimeScale(1.0);
    world().quit();
}

// Also leaves the mission: once the store page has been asked for, the same scene as in home() is
// loaded.
void vGameController::Rate_now() {
    ads::HideBigBanner(world());
    world().openAddress(storePageAddress());
    setActive(canvas_failed, false);
    ads::BannerAd::showBanner = false;
    world().loadScene("Loading_mm");
}

// Records no progress itself; MC() has done that before it shows canvas_MC.
void vGameController::Next_Level() {
    ads::ShowInterstitial(world());
    ads::HideBigBanner(world());
    kill = 0;
    world().loadScene("Loading_Levels");
}

void vGameController::ResetScene() { world().loadScene(world().activeSceneName()); }

// The win sequence takes 6.5 s: controls go off and an ad is asked for, after 1.5 s come sound,
// animation and saving, 2 s later the MissionCompleted notice, and 3 s after that the end screen.
engine::Routine vGameController::MC() {
    // While this is set, showTally() leaves the display alone, so the count that runObjective()
    // clears is not drawn as zero.
    Mission = true;
    setActive(car_canvas, false);
    setJoystickImages(world(), false);
    setActive(pause_bttn, false);
    setActive(car_btn, false);
    setActive(minmap_O, false);
    setActive(mobile_control, false);
    ads::ShowInterstitial(world());
    co_await engine::WaitSeconds{1.5};

    if (win_sound) win_sound->play();
    if (anim) anim->play("Victory11");
    time_run = false;
    // Recorded about five seconds before the end screen appears, so the win is already booked if
    // the scene is left in between.
    SavedProgress(world().prefs()).recordCurrentLevelCompleted();
    setActive(particles, true);
    co_await engine::WaitSeconds{2.0};

    setActive(MissionCompleted, true);
    co_await engine::WaitSeconds{3.0};

    setActive(MissionCompleted, false);
    ads::RequestBigBannerAd(world());
    showEndScreen(canvas_MC);
}

engine::Routine vGameController::dead() {
    // Needed here as well as in lateUpdate(): a death arrives through OnCharacterDead() without
    // setting it. Once it is set, the clock running out does not start this routine again.
    failed = true;
    if (fail_sound) fail_sound->play();
    setActive(minmap_O, false);
    // Nothing to steer any more; the failure screen and the large banner come up over this.
    setActive(car_btn, false);
    setActive(hero_btn, false);
    setActive(mobile_control, false);
    ads::ShowInterstitial(world());
    setActive(MissionFailed, true);
    co_await engine::WaitSeconds{3.0};

    setActive(MissionFailed, false);
    ads::RequestBigBannerAd(world());
    showEndScreen(canvas_failed);
    setActive(car_canvas, false);
    if (auto* camera = car_camera ? car_camera->getComponent<kits::VehicleCamera>() : nullptr)
        camera->setEnabled(false);
    kill = 0;
    setText(Score_failed, enemy_kill);
    time_run = false;
    showLevel(currentMission(), false);
}

void vGameController::OnCharacterDead(engine::GameObject* /*hero*/) { startRoutine(dead()); }

// Adds a panel to those hidden behind an end screen. It may be added while such a screen is up,
// since lateUpdate() goes through the list again each frame.
void vGameController::keepBehindEndScreens(const ObjectRef& panel) {
    if (panel) panelsBehindEndScreens_.push_back(panel);
}

void vGameController::showEndScreen(const ObjectRef& screen) {
    setActive(screen, true);
    // Remembered so that lateUpdate() can go on hiding panels for as long as this screen is
    // active. An empty screen hides nothing.
    endScreen_ = screen;
    if (screen) hidePanelsBehind(*screen);
}

// Whatever else was up, or comes up later, would show through the end screen.
void vGameController::hidePanelsBehind(const engine::GameObject& screen) {
    // Without its menu the game must not stay paused.
    if (canvas_Pause && canvas_Pause->activeSelf()) world().setTimeScale(1.0);
    // Both end screens are in this list; the identity test spares the one being shown, so the
    // other is switched off.
    for (const ObjectRef* panel : {&Instruction_Pannel, &canvas_Pause, &pause_bttn, &canvas_MC, &canvas_failed,
                                   &MissionCompleted, &MissionFailed}) {
        if (panel->get() != &screen) setActive(*panel, false);
    }
    for (const ObjectRef& panel : panelsBehindEndScreens_)
        if (panel.get() != &screen) setActive(panel, false);
}

void vGameController::Spawn(engine::GameObject* spawnAt) {
    if (!playerTemplate || !spawnAt) return;
    engine::GameObject& hero = world().instantiate(*playerTemplate, spawnAt->transform().position(),
                                                   spawnAt->transform().rotation());
    currentPlayer = &hero;
    currentController = hero.getComponentInChildren<kits::ThirdPersonController>();
    if (currentController)
        currentController->onDead.add(*this, [this](engine::GameObject* h) { OnCharacterDead(h); });
    // Raised last, so listeners find currentPlayer and currentController already pointing to the
    // new hero.
    OnReloadGame.invoke();
}

void vGameController::lateUpdate() {
    if (endScreen_ && endScreen_->activeSelf()) hidePanelsBehind(*endScreen_);
    if (!failed) {
        if (heroCharacter_ && Health_Bar) Health_Bar->setFillAmount(healthBarFill(heroCharacter_->currentHealth));
    }
    if (level_setting::missiontime <= 0.0f && !failed) {
        // Set at once, whenever the routine gets to run, because this test is repeated every frame
        // and would otherwise start dead() again.
        failed = true;
        if (Timer) Timer->text = "00:00";
        startRoutine(dead());
    }
    // Keep this to one call a frame, with or without a Timer: it also counts the mission time
    // down, and a second call would take the frame's time off twice.
    const std::string remaining = convertToHHMMSS(level_setting::missiontime);
    if (Timer) Timer->text = remaining;
    if (music_ && Vol) music_->setVolume(Vol->value);
    // Drawn before the objective is tested: a win clears kill at once, and the last defeat would
    // never be shown.
    showTally();
    if (mission_ >= 1 && mission_ <= kMissionCount) runObjective(mission_);
}

// Mission 1 shows Goals[0]. A mission beyond the list leaves the text as it is.
void vGameController::showGoal() {
    if (!Goal_Text || mission_ < 1 || mission_ > static_cast<int>(Goals.size())) return;
    Goal_Text->text = Goals[static_cast<std::size_t>(mission_ - 1)];
}

// Redrawn when a defeat is booked: the balance is read from the store then only.
void vGameController::showTally() {
    // Won or lost, the counters are reset: the display keeps the last tally.
    if (kill == shownKills_ || Mission || failed) return;
    shownKills_ = kill;
    if (Kills) Kills->text = std::to_string(kill) + " / " + std::to_string(level_setting::enemies_count);
    const std::int32_t balance = SavedProgress(world().prefs()).score();
    setText(Score, balance);
    // The gain is measured from the balance read in start(): 1200 then and 1350 now show "+150".
    if (Score_Run) Score_Run->text = "+" + std::to_string(balance - startScore_);
}

// Health counts from 0 to 100: 35 fills 0.35 of the bar, while 130 is held at 1 and -5 at 0.
float vGameController::healthBarFill(float health) { return std::clamp(health / 100.0f, 0.0f, 1.0f); }

// In these missions the kills alone do not win; runObjective() also waits for key.
bool vGameController::missionNeedsKey(int mission) { return mission == 1 || mission == 8 || mission == 16; }

void vGameController::runObjective(int mission) {
    // A full count without the key simply waits: in mission 8 with 5 of 5 defeated, the objective
    // is met in the first frame that finds key set.
    const bool met = kill == level_setting::enemies_count && (!missionNeedsKey(mission) || key);
    if (!met) return;
    startRoutine(MC());
    setText(Score, SavedProgress(world().prefs()).score());
    setText(Score_Gain, enemyscore);
    // For a target above zero this makes the test fail in the next frame, so MC() is not started a
    // second time.
    kill = 0;
}

// The argument is a copy from before the subtraction: with 60 passed and a frame of 0.02 s,
// missiontime drops to 59.98 while the text still reads "01:00".
std::string vGameController::convertToHHMMSS(float seconds) {
    if (time_run) level_setting::missiontime -= static_cast<float>(world().time().deltaTime);
    return formatRemainingTime(seconds);
}

// Fractions of a second are cut off and hours appear only when there are any: 59.9 gives "00:59",
// and 3725.4 splits into 1 h, 2 min and 5 s, so "01:02:05".
std::string vGameController::formatRemainingTime(float seconds) {
    if (seconds <= 0.0f) return "00:00";
    const float h = std::floor(seconds / 3600.0f);
    const float m = std::floor(std::fmod(seconds, 3600.0f) / 60.0f);
    const float s = std::fmod(seconds, 60.0f);
    // Appended piece by piece: g++ 12 warns falsely on chained string +.
    std::string text;
    if (h != 0.0f) {
        text.append(doubleDigitFormat(static_cast<std::uint32_t>(h)));
        text.push_back(':');
    }
    text.append(m > 0.0f ? doubleDigitFormat(static_cast<std::uint32_t>(m)) : "00");
    text.push_back(':');
    text.append(s > 0.0f ? doubleDigitFormat(static_cast<std::uint32_t>(s)) : "00");
    return text;
}

// Pads to two digits but never shortens: 7 gives "07", 123 gives "123".
std::string vGameController::doubleDigitFormat(std::uint32_t value) {
    std::string text = value < 10 ? "0" : "";
    text.append(std::to_string(value));
    return text;
}

// failed can be bound like the scene references, but start() sets it to false. kill, key and
// Mission are not bound and get their values in code.
void vGameController::bind(engine::Binder<vGameController>& binder) {
    binder.field("Players", &vGameController::Players)
        .field("Profile_Pic", &vGameController::Profile_Pic)
        .field("player22", &vGameController::player22)
        .field("anim", &vGameController::anim)
        .field("level", &vGameController::level)
        .field("canvas_failed", &vGameController::canvas_failed)
        .field("canvas_MC", &vGameController::canvas_MC)
        .field("canvas_Pause", &vGameController::canvas_Pause)
        .field("Score", &vGameController::Score)
        .field("Score_Gain", &vGameController::Score_Gain)
        .field("Score_failed", &vGameController::Score_failed)
        .field("Timer", &vGameController::Timer)
        .field("Instruction_Pannel", &vGameController::Instruction_Pannel)
        .field("Goals", &vGameController::Goals)
        .field("Goal_Text", &vGameController::Goal_Text)
        .field("Kills", &vGameController::Kills)
        .field("Score_Run", &vGameController::Score_Run)
        .field("mobile_control", &vGameController::mobile_control)
        .field("failed", &vGameController::failed)
        .field("pause_bttn", &vGameController::pause_bttn)
        .field("car_btn", &vGameController::car_btn)
        .field("hero_btn", &vGameController::hero_btn)
        .field("Race", &vGameController::Race)
        .field("Brake", &vGameController::Brake)
        .field("Leftt", &vGameController::Leftt)
        .field("Rightt", &vGameController::Rightt)
        .field("NOS", &vGameController::NOS)
        .field("car_canvas", &vGameController::car_canvas)
        .field("car_camera", &vGameController::car_camera)
        .field("particles", &vGameController::particles)
        .field("win_sound", &vGameController::win_sound)
        .field("fail_sound", &vGameController::fail_sound)
        .field("minmap_O", &vGameController::minmap_O)
        .field("Health_Bar", &vGameController::Health_Bar)
        .field("background_sound", &vGameController::background_sound)
        .field("MissionCompleted", &vGameController::MissionCompleted)
        .field("MissionFailed", &vGameController::MissionFailed)
        .field("spawnPoint", &vGameController::spawnPoint)
        .field("playerTemplate", &vGameController::playerTemplate)
        .field("OnReloadGame", &vGameController::OnReloadGame)
        .field("currentPlayer", &vGameController::currentPlayer)
        .field("currentController", &vGameController::currentController)
        .field("Vol", &vGameController::Vol)
        .method("Continue", &vGameController::Continue)
        .method("pause", &vGameController::pause)
        .method("resume", &vGameController::resume)
        .method("Restart", &vGameController::Restart)
        .method("home", &vGameController::home)
        .method("exit", &vGameController::exit)
        .method("Rate_now", &vGameController::Rate_now)
        .method("Next_Level", &vGameController::Next_Level)
        .method("ResetScene", &vGameController::ResetScene)
        .method("OnCharacterDead", &vGameController::OnCharacterDead)
        .method("Spawn", &vGameController::Spawn);
}

}  // namespace level
