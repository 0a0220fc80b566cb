/*
 * Registers the third-person components with a type registry, each under its class name.
 */
#include "kits/character/CharacterKitTypes.h"

#include "engine/core/Binder.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/character/ThirdPersonInput.h"
#include "kits/character/ThirdPersonMotor.h"

namespace kits {

void registerCharacterKitTypes(engine::TypeRegistry& types) {
    // The motor is added before the controller, whose own bind names it as its base.
    types.add<ThirdPersonMotor>("ThirdPersonMotor");
    types.add<ThirdPersonController>("ThirdPersonController");
    types.add<ThirdPersonInput>("ThirdPersonInput");
    types.add<ThirdPersonCamera>("ThirdPersonCamera");
}

}  // namespace kits
