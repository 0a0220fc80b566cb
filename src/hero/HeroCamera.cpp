#include "hero/HeroCamera.h"

#include "engine/core/Binder.h"
#include "hero/CharacterChoice.h"

namespace hero {

void HeroCamera::chooseTarget() {
    if (const auto* chosen = chosenEntry(*this, transformer, "transformer")) target = *chosen;
}

void HeroCamera::bind(engine::Binder<HeroCamera>& binder) {
    binder.base<ThirdPersonCamera>().field("transformer", &HeroCamera::transformer);
}

}  // namespace hero
