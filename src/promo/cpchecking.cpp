/*
 * Switches Cp on at start if CallForData::Fetched holds, never off.
 */
#include "promo/cpchecking.h"

#include "promo/CallForData.h"

namespace promo {

void cpchecking::start() {
    if (CallForData::Fetched) setActive(Cp, true);
}

}  // namespace promo
