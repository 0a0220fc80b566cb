/*
 * Registers a blow's effect and throw figures by name; HitReaction::hitBy() reads them when the
 * blow lands.
 */
#include "mission/HitImpact.h"

#include "engine/core/Binder.h"

namespace mission {

void HitImpact::bind(engine::Binder<HitImpact>& binder) {
    binder.field("burst", &HitImpact::burst)
        .field("throwDistance", &HitImpact::throwDistance)
        .field("throwHeight", &HitImpact::throwHeight);
}

}  // namespace mission
