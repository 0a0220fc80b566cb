#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace kits {
class ThirdPersonController;
}

namespace level {

// The controller of a mission scene: prepares the chosen mission and hero,
// runs the head-up display, the pause menu and the buttons that leave the
// mission, and plays the victory and failure sequences.
class vGameController : public engine::Component {
public:
    static void bind(engine::Binder<vGameController>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;

    std::vector<ObjectRef> Players;
    std::vector<ObjectRef> Profile_Pic;
    ObjectRef player22;
    engine::Ref<engine::Animator> anim;
    std::vector<ObjectRef> level;
    ObjectRef canvas_failed;
    ObjectRef canvas_MC;
    ObjectRef canvas_Pause;
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::Text> Score_Gain;
    engine::Ref<engine::Text> Score_failed;
    engine::Ref<engine::Text> Timer;
    ObjectRef Instruction_Pannel;
    // Entry k names mission k + 1's goal on the instruction panel's label.
    std::vector<std::string> Goals;
    engine::Ref<engine::Text> Goal_Text;
    // The head-up display's defeats against the goal ("3 / 8") and the
    // coins this run has earned beside the balance ("+120").
    engine::Ref<engine::Text> Kills;
    engine::Ref<engine::Text> Score_Run;
    ObjectRef mobile_control;
    static inline bool time_run = false;
    bool failed = false;
    static inline bool Mission = false;
    ObjectRef pause_bttn;
    ObjectRef car_btn;
    ObjectRef hero_btn;
    ObjectRef Race;
    ObjectRef Brake;
    ObjectRef Leftt;
    ObjectRef Rightt;
    ObjectRef NOS;
    static inline bool key = false;
    // The defeat counters: enemies book each defeat here; the controller
    // resets them and shows them.
    static inline std::int32_t kill = 0;
    static inline std::int32_t enemy_kill = 0;
    static inline std::int32_t enemyscore = 0;
    ObjectRef car_canvas;
    ObjectRef car_camera;
    ObjectRef particles;
    engine::Ref<engine::AudioSource> win_sound;
    engine::Ref<engine::AudioSource> fail_sound;
    ObjectRef minmap_O;
    engine::Ref<engine::Image> Health_Bar;
    ObjectRef background_sound;
    ObjectRef MissionCompleted;
    ObjectRef MissionFailed;
    ObjectRef spawnPoint;
    ObjectRef playerTemplate;
    engine::SceneEvent OnReloadGame;
    ObjectRef currentPlayer;
    engine::Ref<kits::ThirdPersonController> currentController;
    engine::Ref<engine::Slider> Vol;

    static constexpr double kPausedTimeScale = 0.00001;
    static constexpr int kMissionCount = 20;

    void Continue();
    void pause();
    void resume();
    void Restart();
    void home();
    void exit();
    void Rate_now();
    void Next_Level();
    void ResetScene();
    engine::Routine MC();
    engine::Routine dead();
    void OnCharacterDead(engine::GameObject* hero);
    void Spawn(engine::GameObject* spawnAt);

    // The mission waits for the player: on the instruction panel before
    // Continue, or while a story holds the countdown. Its enemies hold their
    // ground meanwhile. A mission won or lost waits no more.
    bool waitsForPlayer() const { return !time_run && !Mission && !failed; }
    // A panel of the subsystems above (the story panel, told at its start)
    // that must not show through the victory or failure screen either.
    void keepBehindEndScreens(const ObjectRef& panel);

    // Gives the timer text of `seconds` and counts the mission time down by
    // this frame's game time while the countdown runs.
    std::string convertToHHMMSS(float seconds);
    static std::string doubleDigitFormat(std::uint32_t value);
    // The text alone: [HH:]MM:SS.
    static std::string formatRemainingTime(float seconds);
    // A full bar at 100 health or more, whatever the hero's maximum.
    static float healthBarFill(float health);
    // Missions 1, 8 and 16 also need the key.
    static bool missionNeedsKey(int mission);

protected:
    void start() override;
    void lateUpdate() override;

private:
    bool controlsBeforePause_ = false;
    bool heroButtonBeforePause_ = false;
    bool carButtonBeforePause_ = false;
    void runObjective(int mission);
    void showLevel(int mission, bool shown);
    void bindHero();
    int currentMission() const;
    void showEndScreen(const ObjectRef& screen);
    void hidePanelsBehind(const engine::GameObject& screen);
    void showGoal();
    void showTally();

    // Looked up at start: the frame step reads them every frame.
    engine::Ref<kits::ThirdPersonController> heroCharacter_;
    engine::Ref<engine::AudioSource> music_;
    // "CurrentLevel" as the scene started: nothing in a mission writes it.
    int mission_ = 0;
    // The balance as the mission opened, and the defeats the display last showed.
    std::int32_t startScore_ = 0;
    std::int32_t shownKills_ = -1;
    // The victory or failure screen last shown, and the panels from above
    // that it keeps hidden besides its own.
    ObjectRef endScreen_;
    std::vector<ObjectRef> panelsBehindEndScreens_;
};

}  // namespace level
