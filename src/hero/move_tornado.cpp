/*
 * Exposes the tornado mover's marker field, inherited through MarkerPush, by name.
 */
#include "hero/move_tornado.h"

#include "engine/core/Binder.h"

namespace hero {

void move_tornado::bind(engine::Binder<move_tornado>& binder) {
    binder.field("paticle_location", &move_tornado::paticle_location);
}

}  // namespace hero
