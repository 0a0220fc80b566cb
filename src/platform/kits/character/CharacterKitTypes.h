#pragma once

namespace engine {
class TypeRegistry;
}

namespace kits {

// The third-person character kit's components: ThirdPersonMotor,
// ThirdPersonController, ThirdPersonInput, ThirdPersonCamera.
void registerCharacterKitTypes(engine::TypeRegistry& types);

}  // namespace kits
