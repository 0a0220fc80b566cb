#pragma once

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace mission {

// What a blow does to the enemy it lands on besides its damage, for the
// enemy's HitReaction to show: `throwDistance` metres away from the blow
// and `throwHeight` up (a slam flings what it catches), and `burst`, an
// effect played where it lands in place of the enemy's own sparks (a bolt's
// flash in its own colour). On the blow's collider object or a parent.
class HitImpact : public engine::Component {
public:
    static void bind(engine::Binder<HitImpact>& binder);

    engine::Ref<engine::GameObject> burst;
    float throwDistance = 0.0f;
    float throwHeight = 0.0f;
};

}  // namespace mission
