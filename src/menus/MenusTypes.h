#pragma once

#include "engine/core/Reflection.h"

namespace menus {

void registerMenusTypes(engine::TypeRegistry& types);

}  // namespace menus
