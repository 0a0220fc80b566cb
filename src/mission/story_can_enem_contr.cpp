/*
 * Keeps two static flags that start clears and story_continue sets once the panel is hidden.
 */
#include "mission/story_can_enem_contr.h"

#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "level/vGameController.h"

namespace mission {

void story_can_enem_contr::start() {
    // Static flags outlive the component, so without this reset a second run would begin with the
    // values left by the first.
    active_enemies = false;
    continuehogya = false;
    // The story panel must not show through the mission's end screens.
    if (auto* controller = world().findObjectOfType<level::vGameController>())
        controller->keepBehindEndScreens(story_canvas);
}

void story_can_enem_contr::story_continue() {
    if (story_canvas) story_canvas->setActive(false);
    continuehogya = true;
    active_enemies = true;
}

void story_can_enem_contr::bind(engine::Binder<story_can_enem_contr>& binder) {
    binder.field("story_canvas", &story_can_enem_contr::story_canvas)
        .method("story_continue", &story_can_enem_contr::story_continue);
}

}  // namespace mission
