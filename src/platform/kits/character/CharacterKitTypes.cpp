/*
 * Describes the character kit's components to the scene type registry, and converts an AxisBinding
 * to and from JSON. registerCharacterKitTypes is the entry point and calls one helper per
 * component. Their order matters in one place: the controller's entry extends the motor's, which
 * must already be in the registry. Some content keys differ from the members behind them, so the
 * strings, not the C++ names, are what scene files depend on.
 */
#include "kits/character/CharacterKitTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "kits/character/AxisBinding.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/character/ThirdPersonController.h"
#include "kits/character/ThirdPersonInput.h"
#include "kits/character/ThirdPersonMotor.h"

// Assigns just the members whose keys are present and leaves the others in out untouched. Keys are
// handled one by one, so those before a faulty key have already been stored when the failure is
// raised.
void engine::FieldTraits<kits::AxisBinding>::read(kits::AxisBinding& out, const Json& v, FieldContext& ctx) {
    // The code below counts on fail not returning: after an unknown key, target would be null when
    // the text is stored.
    if (!v.is_object()) ctx.fail("expected {\"negative\", \"positive\", \"altNegative\", \"altPositive\", \"axis\"}");
    for (const auto& [name, value] : v.items()) {
        // Maps the short content key to its member; note that "altNegative" goes to
        // negativeAltKey. A new key needs a branch here, an entry in write and a mention in both
        // messages.
        std::string* target = name == "negative"      ? &out.negativeKey
                              : name == "positive"    ? &out.positiveKey
                              : name == "altNegative" ? &out.negativeAltKey
                              : name == "altPositive" ? &out.positiveAltKey
                              : name == "axis"        ? &out.gamepadAxis
                                                      : nullptr;
        // Unknown keys are refused, not skipped, so a misspelling such as "postive" is reported
        // and does not silently leave the default in place.
        if (!target) ctx.fail("unknown axis key \"" + name + "\" (expected negative, positive, altNegative, altPositive, axis)");
        // Checked before the conversion so that the message names the key; a number or null is
        // refused here as well.
        if (!value.is_string()) ctx.fail("axis key \"" + name + "\" must be a text");
        *target = value.get<std::string>();
    }
}

// Writes all five keys, including empty ones, so reading the result back replaces every member
// whatever the defaults are. The keys must match those in read, which refuses others.
engine::Json engine::FieldTraits<kits::AxisBinding>::write(const kits::AxisBinding& value) {
    // Each inner pair starts with a string, which makes the JSON library build an object from this
    // list and not an array of arrays.
    return {{"negative", value.negativeKey},
            {"positive", value.positiveKey},
            {"altNegative", value.negativeAltKey},
            {"altPositive", value.positiveAltKey},
            {"axis", value.gamepadAxis}};
}

namespace kits {

namespace {

void registerThirdPersonMotor(engine::TypeRegistry& types) {
    using M = ThirdPersonMotor;
    // Two keys are shorter than their members: "healthRecovery" sets healthRecoveryRate and
    // "staminaRecovery" sets staminaRecoveryRate. Searching for the member name alone will not
    // find its uses in content.
    types.add<M>("ThirdPersonMotor")
        .field("maxHealth", &M::maxHealth)
        .field("currentHealth", &M::currentHealth)
        .field("healthRecovery", &M::healthRecoveryRate)
        .field("healthRecoveryDelay", &M::healthRecoveryDelay)
        .field("maxStamina", &M::maxStamina)
        .field("currentStamina", &M::currentStamina)
        .field("staminaRecovery", &M::staminaRecoveryRate)
        .field("staminaRecoveryDelay", &M::staminaRecoveryDelay)
        .field("sprintStamina", &M::sprintStamina)
        .field("jumpStamina", &M::jumpStamina)
        .field("rollStamina", &M::rollStamina)
        .field("attackStamina", &M::attackStamina)
        .field("walkSpeed", &M::walkSpeed)
        .field("runningSpeed", &M::runningSpeed)
        .field("sprintSpeed", &M::sprintSpeed)
        .field("strafeSpeed", &M::strafeSpeed)
        .field("rotationSpeed", &M::rotationSpeed)
        .field("jumpHeight", &M::jumpHeight)
        .field("jumpTimer", &M::jumpTimer)
        .field("airSpeed", &M::airSpeed)
        .field("airSmooth", &M::airSmooth)
        .field("extraGravity", &M::extraGravity)
        .field("groundMinDistance", &M::groundMinDistance)
        .field("groundMaxDistance", &M::groundMaxDistance)
        .field("slopeLimit", &M::slopeLimit)
        .field("hardLandingHeight", &M::hardLandingHeight)
        .field("hardLandingDuration", &M::hardLandingDuration)
        .field("rollSpeed", &M::rollSpeed)
        .field("rollDuration", &M::rollDuration)
        .field("crouchHeightFactor", &M::crouchHeightFactor)
        .field("ladderRadiusFactor", &M::ladderRadiusFactor)
        .field("groundLayers", &M::groundLayers)
        .field("isStrafing", &M::isStrafing)
        .field("lockMovement", &M::lockMovement)
        .field("lockRotation", &M::lockRotation)
        .field("lockInput", &M::lockInput)
        .method("takeDamage", &M::takeDamage)
        .method("heal", &M::heal);
}

void registerThirdPersonController(engine::TypeRegistry& types) {
    using C = ThirdPersonController;
    // The result of find is dereferenced at once, so the name must match the motor's registration
    // exactly and that registration must have run. The keys that follow are the controller's own
    // additions.
    types.add<C>("ThirdPersonController")
        .inherit(*types.find("ThirdPersonMotor"))
        .field("lightAttackTime", &C::lightAttackTime)
        .field("strongAttackTime", &C::strongAttackTime)
        .field("hitWindowBegin", &C::hitWindowBegin)
        .field("hitWindowEnd", &C::hitWindowEnd)
        .field("animationBlend", &C::animationBlend)
        .method("jump", &C::jump)
        .method("roll", &C::roll)
        .method("crouch", &C::crouch)
        .method("sprint", &C::sprint)
        .method("strafe", &C::strafe)
        .method("lightAttack", &C::lightAttack)
        .method("strongAttack", &C::strongAttack);
}

void registerThirdPersonInput(engine::TypeRegistry& types) {
    using I = ThirdPersonInput;
    // Here too, keys and members differ in places: "jumpInput" sets jumpButton and "rollInput"
    // sets rollButton, while the other keys match their members.
    types.add<I>("ThirdPersonInput")
        .field("horizontalInput", &I::horizontalInput)
        .field("verticalInput", &I::verticalInput)
        .field("joystickTag", &I::joystickTag)
        .field("jumpInput", &I::jumpButton)
        .field("sprintInput", &I::sprintInput)
        .field("crouchInput", &I::crouchInput)
        .field("rollInput", &I::rollButton)
        .field("strafeInput", &I::strafeInput)
        .field("weakAttackInput", &I::weakAttackInput)
        .field("strongAttackInput", &I::strongAttackInput)
        .field("cameraObject", &I::cameraObject);
}

void registerThirdPersonCamera(engine::TypeRegistry& types) {
    using C = ThirdPersonCamera;
    // The keys equal the member names here, so renaming a member calls for keeping the old string
    // if existing scenes are to load.
    types.add<C>("ThirdPersonCamera")
        .field("target", &C::target)
        .field("distance", &C::distance)
        .field("height", &C::height)
        .field("rightOffset", &C::rightOffset)
        .field("smoothFollow", &C::smoothFollow)
        .field("xMouseSensitivity", &C::xMouseSensitivity)
        .field("yMouseSensitivity", &C::yMouseSensitivity)
        .field("yMinLimit", &C::yMinLimit)
        .field("yMaxLimit", &C::yMaxLimit)
        .field("initialPitch", &C::initialPitch)
        .field("cullingLayers", &C::cullingLayers)
        .field("clipRadius", &C::clipRadius)
        .field("bodyMargin", &C::bodyMargin)
        .field("joystickTag", &C::joystickTag)
        .field("followBehind", &C::followBehind)
        .field("followDelay", &C::followDelay)
        .field("followRate", &C::followRate);
}

}  // namespace

void registerCharacterKitTypes(engine::TypeRegistry& types) {
    // Has to come before the controller's helper, which looks this entry up by name.
    registerThirdPersonMotor(types);
    // The controller takes over the motor's fields.
    registerThirdPersonController(types);
    // This helper and the camera's look up no other entry, so their place in the sequence is free.
    registerThirdPersonInput(types);
    registerThirdPersonCamera(types);
}

}  // namespace kits
