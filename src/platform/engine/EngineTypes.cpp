#include "engine/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

void registerEngineTypes(TypeRegistry& types) {
    registerButton(types);
    registerVirtualJoystick(types);
}

}  // namespace engine
