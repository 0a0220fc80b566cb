#pragma once

#include "engine/core/Reflection.h"

namespace promo {

// The cross-promotion components, their scene fields and handlers.
void registerPromoTypes(engine::TypeRegistry& types);

// Puts every class-wide value of the promotion back as at the start of a run.
void resetPromoRun();

}  // namespace promo
