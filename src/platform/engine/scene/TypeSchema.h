#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"

namespace engine {

// Every registered component type as the content tools check scenes
// against it (docs/engine.md, "Reflection"): {"types": [{"name", "base",
// "fields": [{"name", "type", "default"}], "methods": [{"name", "arg"}]}]},
// sorted by name; a field's default is its value in a new component.
Json typeSchema(const TypeRegistry& types);

}  // namespace engine
