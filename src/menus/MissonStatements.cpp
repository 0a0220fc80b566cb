/*
 * Types the current mission's briefing into the text found among its object's children, once, at
 * start. Both currentLevel and textcomp are overwritten there, so values bound to them do not
 * last.
 */
#include "menus/MissonStatements.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "shared/SavedProgress.h"
#include "menus/Typewriter.h"

namespace menus {

void MissonStatements::start() {
    currentLevel = shared::SavedProgress(world().prefs()).currentLevel(shared::CurrentLevelReader::Mission);
    textcomp = gameObject().getComponentInChildren<engine::Text>();
    // A mission without a briefing of its own types nothing.
    if (currentLevel < 1 || currentLevel > static_cast<std::int32_t>(missionStatements.size())) return;
    // Missions count from 1 and entries from 0, so mission 3 types entry 2. The condition stays
    // true, so the tick is never silenced, unlike in Story.
    startRoutine(typeText(textcomp, missionStatements[static_cast<std::size_t>(currentLevel - 1)], letterPause, tik,
                          [] { return true; }));
}

void MissonStatements::bind(engine::Binder<MissonStatements>& binder) {
    binder.field("currentLevel", &MissonStatements::currentLevel)
        .field("missionStatements", &MissonStatements::missionStatements)
        .field("letterPause", &MissonStatements::letterPause)
        .field("textcomp", &MissonStatements::textcomp)
        .field("tik", &MissonStatements::tik);
}

}  // namespace menus
