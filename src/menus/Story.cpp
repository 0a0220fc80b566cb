#include "menus/Story.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "level/SceneSwitches.h"
#include "level/vGameController.h"
#include "menus/Typewriter.h"
#include "mission/EnemyCharacter.h"
#include "mission/story_can_enem_contr.h"

namespace menus {

using level::setActive;

void Story::start() {
    conditiion_checker = true;
    check = false;
}

void Story::update() {
    // Reaching or passing: two defeats in one step may jump over the trigger.
    if (mission::EnemyCharacter::kill >= story_start_on_enemies && !check) startStory();
    if (mission::story_can_enem_contr::active_enemies && conditiion_checker) releaseEnemies();
}

void Story::startStory() {
    startRoutine(story_things());
    level::vGameController::time_run = false;
    setActive(mobile_control, false);
    level::setJoystickImages(world(), false);
    check = true;
}

void Story::releaseEnemies() {
    setActive(new_enemies_on, true);
    level::vGameController::time_run = true;
    setActive(mobile_control, true);
    level::setJoystickImages(world(), true);
    conditiion_checker = false;
}

engine::Routine Story::story_things() {
    co_await engine::WaitSeconds{kPanelDelay};
    setActive(story_canvas, true);
    // Once the player has continued, the rest types on in silence.
    co_await typeText(story_statement_text, missionStatements, letterPause, tik,
                      [] { return !mission::story_can_enem_contr::continuehogya; });
}

}  // namespace menus
