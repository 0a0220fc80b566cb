#pragma once

#include "engine/core/Reflection.h"

namespace fx {

// The presentation helpers: the mirror and the small UI components.
void registerFxTypes(engine::TypeRegistry& types);

}  // namespace fx
