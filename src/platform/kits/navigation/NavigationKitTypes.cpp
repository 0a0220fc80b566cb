/*
 * Adds NavAgent to the type registry that ensureNavigation checks first.
 */
#include "engine/core/Binder.h"
#include "kits/navigation/NavAgent.h"

namespace navigation {

void registerNavAgent(engine::TypeRegistry& types) {
    types.add<NavAgent>("NavAgent");
}

}  // namespace navigation
