/*
 * Interrupts a mission with a story once enough enemies are defeated, then brings on new enemies
 * when the player continues. It works through static state shared with the mission: kill starts
 * it, time_run stops and restarts the countdown, and active_enemies ends it. check and
 * conditiion_checker let each half run once per scene.
 */
#include "menus/Story.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "level/vGameController.h"
#include "menus/Typewriter.h"
#include "mission/story_can_enem_contr.h"
#include "shared/SceneSwitches.h"

namespace menus {

using shared::setActive;

void Story::start() {
    // Set here whatever the bound values were, so both halves are armed.
    conditiion_checker = true;
    check = false;
}

void Story::update() {
    // Reaching or passing: two defeats in one step may jump over the trigger.
    if (level::vGameController::kill >= story_start_on_enemies && !check) startStory();
    if (mission::story_can_enem_contr::active_enemies && conditiion_checker) releaseEnemies();
}

void Story::startStory() {
    startRoutine(story_things());
    level::vGameController::time_run = false;
    setActive(mobile_control, false);
    // The HUD's buttons would show under the story's panel; those up now come back after it.
    hiddenButtons_.clear();
    // Only buttons showing now are remembered: of three with one already off, two are hidden and
    // the same two return, and the third stays off.
    for (const auto& button : hud_buttons) {
        if (!button || !button->activeSelf()) continue;
        hiddenButtons_.push_back(button);
        button->setActive(false);
    }
    shared::setJoystickImages(world(), false);
    check = true;
}

void Story::releaseEnemies() {
    setActive(new_enemies_on, true);
    // Restarts the countdown and, through waitsForPlayer, lets the enemies move again.
    level::vGameController::time_run = true;
    setActive(mobile_control, true);
    for (const auto& button : hiddenButtons_) setActive(button, true);
    hiddenButtons_.clear();
    shared::setJoystickImages(world(), true);
    // active_enemies may stay true, so this flag keeps later updates from releasing again.
    conditiion_checker = false;
}

// Runs beside update, so the countdown and controls are already off during kPanelDelay, before the
// panel appears. The condition is passed as a callable, so continuing while the text is still
// typing can take effect.
engine::Routine Story::story_things() {
    co_await engine::WaitSeconds{kPanelDelay};
    setActive(story_canvas, true);
    // Once the player has continued, the rest types on in silence.
    co_await typeText(story_statement_text, missionStatements, letterPause, tik,
                      [] { return !mission::story_can_enem_contr::continuehogya; });
}

void Story::bind(engine::Binder<Story>& binder) {
    binder.field("story_canvas", &Story::story_canvas)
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

}  // namespace menus
