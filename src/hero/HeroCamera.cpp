/*
 * Aims the camera at the chosen character's entry; an empty list leaves target unchanged.
 */
#include "hero/HeroCamera.h"

#include "hero/CharacterChoice.h"

namespace hero {

void HeroCamera::chooseTarget() {
    if (const auto* chosen = chosenEntry(*this, transformer, "transformer")) target = *chosen;
}

}  // namespace hero
