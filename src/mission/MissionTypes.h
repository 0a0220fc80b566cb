#pragma once

#include "engine/core/Reflection.h"

namespace mission {

void registerMissionTypes(engine::TypeRegistry& types);

}  // namespace mission
