/*
 * Adds the three vehicle component types to the engine's type registry, each under a string equal
 * to its class name.
 */
#include "kits/vehicle/VehicleKitTypes.h"

#include "engine/core/Binder.h"
#include "kits/vehicle/RollingWheels.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleController.h"

namespace kits {

void registerVehicleKitTypes(engine::TypeRegistry& types) {
    types.add<VehicleController>("VehicleController");
    types.add<VehicleCamera>("VehicleCamera");
    types.add<RollingWheels>("RollingWheels");
}

}  // namespace kits
