/*
 * Switches Cp on at start if CallForData::Fetched is set, and otherwise leaves it as it is.
 */
#include "promo/cpchecking.h"

#include "engine/core/Binder.h"
#include "promo/CallForData.h"

namespace promo {

void cpchecking::start() {
    if (CallForData::Fetched) setActive(Cp, true);
}

void cpchecking::bind(engine::Binder<cpchecking>& binder) {
    binder.field("Cp", &cpchecking::Cp);
}

}  // namespace promo
