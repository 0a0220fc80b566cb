/*
 * Hands MarkerPush a push of 25 for the projectile; the tornado's is 1.
 */
#pragma once

#include "hero/MarkerPush.h"

namespace hero {

// The projectile's mover.
class move_ball : public MarkerPush {
public:
    static void bind(engine::Binder<move_ball>& binder);

    static constexpr float kPush = 25.0f;
    move_ball() : MarkerPush(kPush) {}
};

}  // namespace hero
