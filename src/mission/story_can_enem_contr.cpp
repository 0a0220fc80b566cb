#include "mission/story_can_enem_contr.h"

#include "engine/core/World.h"

namespace mission {

void story_can_enem_contr::start() {
    active_enemies = false;
    continuehogya = false;
}

void story_can_enem_contr::story_continue() {
    if (story_canvas) story_canvas->setActive(false);
    continuehogya = true;
    active_enemies = true;
}

}  // namespace mission
