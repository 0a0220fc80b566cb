#include "kits/vehicle/VehicleKitTypes.h"

#include <string>

#include "engine/scene/TypeBuilder.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleController.h"

namespace kits {

namespace {

// Values the wheels cannot work with fail the scene load, naming the field.
std::string checkVehicle(const VehicleController& v) {
    if (v.wheelRadius <= 0.0f) return "wheelRadius must be above 0";
    if (v.suspensionRestLength <= 0.0f) return "suspensionRestLength must be above 0";
    if (v.maxSpeed <= 0.0f) return "maxSpeed must be above 0";
    if (v.boostTank < 0.0f || v.boostRefillRate < 0.0f) return "boostTank and boostRefillRate must not be below 0";
    return {};
}

}  // namespace

void registerVehicleKitTypes(engine::TypeRegistry& types) {
    using V = VehicleController;
    types.add<V>("VehicleController")
        .field("motorForce", &V::motorForce)
        .field("brakeForce", &V::brakeForce)
        .field("maxSteerAngle", &V::maxSteerAngle)
        .field("maxSpeed", &V::maxSpeed)
        .field("wheelRadius", &V::wheelRadius)
        .field("suspensionRestLength", &V::suspensionRestLength)
        .field("suspensionStiffness", &V::suspensionStiffness)
        .field("dampingCompression", &V::dampingCompression)
        .field("dampingRelaxation", &V::dampingRelaxation)
        .field("frictionSlip", &V::frictionSlip)
        .field("rollInfluence", &V::rollInfluence)
        .field("wheelFrontLeft", &V::wheelFrontLeft)
        .field("wheelFrontRight", &V::wheelFrontRight)
        .field("wheelRearLeft", &V::wheelRearLeft)
        .field("wheelRearRight", &V::wheelRearRight)
        .field("boostEffect", &V::boostEffect)
        .field("boostForce", &V::boostForce)
        .field("boostTank", &V::boostTank)
        .field("boostRefillRate", &V::boostRefillRate)
        .field("selfRightDelay", &V::selfRightDelay)
        .validate(checkVehicle);
    types.add<VehicleCamera>("VehicleCamera")
        .field("target", &VehicleCamera::target)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("smooth", &VehicleCamera::smooth)
        .field("cullingLayers", &VehicleCamera::cullingLayers)
        .field("clipRadius", &VehicleCamera::clipRadius)
        .field("lookSensitivity", &VehicleCamera::lookSensitivity)
        .field("lookReturnDelay", &VehicleCamera::lookReturnDelay)
        .field("lookReturnRate", &VehicleCamera::lookReturnRate);
}

}  // namespace kits
