/*
 * Exposes the projectile mover's inherited marker field to the binder.
 */
#include "hero/move_ball.h"

#include "engine/core/Binder.h"

namespace hero {

void move_ball::bind(engine::Binder<move_ball>& binder) {
    binder.field("paticle_location", &move_ball::paticle_location);
}

}  // namespace hero
