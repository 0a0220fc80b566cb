#pragma once

#include "engine/core/Reflection.h"

namespace level {

void registerLevelTypes(engine::TypeRegistry& types);

}  // namespace level
