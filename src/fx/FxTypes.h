/*
 * Declares the call that registers the fx components.
 */
#pragma once

#include "engine/core/Reflection.h"

namespace fx {

void registerFxTypes(engine::TypeRegistry& types);

}  // namespace fx
