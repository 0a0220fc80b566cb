#include "kits/character/CharacterKitTypes.h"

#include "kits/character/ThirdPersonCamera.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/character/ThirdPersonInput.h"
#include "kits/character/ThirdPersonMotor.h"

namespace kits {

void registerCharacterKitTypes(engine::TypeRegistry& types) {
    registerThirdPersonMotor(types);
    // The controller takes over the motor's fields.
    registerThirdPersonController(types);
    registerThirdPersonInput(types);
    registerThirdPersonCamera(types);
}

}  // namespace kits
