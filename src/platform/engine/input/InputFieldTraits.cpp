// How an input binding is written in content files.

#include "engine/input/InputBinding.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Each entry writes only its own member, so a name the object leaves out keeps the value `out`
// came with, and an empty object changes nothing. Values go in as they stand, empty text included.
void FieldTraits<InputBinding>::read(InputBinding& out, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) ctx.fail("expected {\"key\", \"joystick\", \"screen\"}");
    for (const auto& [name, value] : v.items()) {
        std::string* target = name == "key"        ? &out.key
                              : name == "joystick" ? &out.joystickButton
                              : name == "screen"   ? &out.screenButton
                                                   : nullptr;
        if (!target) ctx.fail("unknown binding key \"" + name + "\" (expected key, joystick, screen)");
        if (!value.is_string()) ctx.fail("binding \"" + name + "\" must be a text");
        *target = value.get<std::string>();
    }
}

// Puts out all three names, also for buttons left empty, under the spellings read() matches, so a
// written binding can be read back.
void FieldTraits<InputBinding>::write(const InputBinding& value, Json& out) {
    out = {{"key", value.key}, {"joystick", value.joystickButton}, {"screen", value.screenButton}};
}

std::string FieldTraits<InputBinding>::typeName(const TypeRegistry&) { return "{key,joystick,screen}"; }

}  // namespace engine
