/*
 * Converts an InputBinding to and from its JSON object. read() maps each JSON name to one of the
 * three strings, and a name that is absent leaves its string in `out` unchanged. write() puts out
 * all three, empty ones included.
 */
#include "engine/input/InputBinding.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void FieldTraits<InputBinding>::read(InputBinding& out, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) ctx.fail("expected {\"key\", \"joystick\", \"screen\"}");
    for (const auto& [name, value] : v.items()) {
        std::string* target = name == "key"        ? &out.key
                              : name == "joystick" ? &out.joystickButton
                              : name == "screen"   ? &out.screenButton
                                                   : nullptr;
        // Must come before the write through target, which is null for an unknown name.
        if (!target) ctx.fail("unknown binding key \"" + name + "\" (expected key, joystick, screen)");
        if (!value.is_string()) ctx.fail("binding \"" + name + "\" must be a text");
        *target = value.get<std::string>();
    }
}

Json FieldTraits<InputBinding>::write(const InputBinding& value) {
    return {{"key", value.key}, {"joystick", value.joystickButton}, {"screen", value.screenButton}};
}

}  // namespace engine
