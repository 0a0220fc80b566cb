/*
 * Hands MarkerPush a push of 1 for the tornado, against the projectile's 25.
 */
#pragma once

#include "hero/MarkerPush.h"

namespace hero {

// The tornado's mover.
class move_tornado : public MarkerPush {
public:
    static void bind(engine::Binder<move_tornado>& binder);

    static constexpr float kPush = 1.0f;
    move_tornado() : MarkerPush(kPush) {}
};

}  // namespace hero
