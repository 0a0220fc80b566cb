#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace menus {

// A story interlude of a mission: once the defeats reach a number it stops the
// countdown, hides the controls and types its text on a panel; once the
// player continues, a new group of enemies comes in and play goes on.
class Story : public engine::Component {
public:
    static void bind(engine::Binder<Story>& binder);

    engine::Ref<engine::GameObject> story_canvas;
    engine::Ref<engine::GameObject> mobile_control;
    // The HUD's buttons outside mobile_control (pause, car, giant): hidden with it.
    std::vector<engine::Ref<engine::GameObject>> hud_buttons;
    engine::Ref<engine::Text> story_statement_text;
    engine::Ref<engine::AudioSource> tik;
    std::string missionStatements;
    std::int32_t story_start_on_enemies = 0;
    engine::Ref<engine::GameObject> new_enemies_on;
    bool conditiion_checker = true;
    bool check = false;
    float letterPause = 0.1f;

    static constexpr double kPanelDelay = 2.0;

protected:
    void start() override;
    void update() override;

private:
    void startStory();
    void releaseEnemies();
    engine::Routine story_things();

    std::vector<engine::Ref<engine::GameObject>> hiddenButtons_;
};

}  // namespace menus
