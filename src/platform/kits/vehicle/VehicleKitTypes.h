/*
 * Declares the vehicle kit's registration call; TypeRegistry is only forward-declared here.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace kits {

void registerVehicleKitTypes(engine::TypeRegistry& types);

}  // namespace kits
