/*
 * Picks the chosen hero at start, then in each lateUpdate() pulls its height back to the ceiling
 * and leaves x and z alone; with no hero it does nothing.
 */
#include "hero/player_height.h"

#include "engine/core/Binder.h"
#include "hero/CharacterChoice.h"

namespace hero {

void player_height::start() {
    if (const auto* chosen = chosenEntry(*this, transformer, "transformer")) player = *chosen;
}

void player_height::lateUpdate() {
    if (!player) return;
    const glm::vec3 p = player->transform().position();
    if (p.y > kCeiling) player->transform().setPosition({p.x, kCeiling, p.z});
}

void player_height::bind(engine::Binder<player_height>& binder) {
    binder.field("transformer", &player_height::transformer).field("player", &player_height::player);
}

}  // namespace hero
