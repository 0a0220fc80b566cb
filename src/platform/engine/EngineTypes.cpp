#include "engine/EngineTypes.h"

#include "engine/ui/Button.h"

namespace engine {

void registerEngineTypes(TypeRegistry& types) { registerButton(types); }

}  // namespace engine
