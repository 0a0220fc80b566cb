/*
 * Registers the flare's burn time and colour by name, so data can replace the defaults.
 */
#include "mission/SignalFlare.h"

#include "engine/core/Binder.h"

namespace mission {

void SignalFlare::bind(engine::Binder<SignalFlare>& binder) {
    binder.field("burnSeconds", &SignalFlare::burnSeconds).field("color", &SignalFlare::color);
}

}  // namespace mission
