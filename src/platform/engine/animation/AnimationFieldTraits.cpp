// How an animator's controller is written in content files.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ControllerSource.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void FieldTraits<ControllerSource>::read(ControllerSource& out, const Json& v, FieldContext& ctx) {
    if (v.is_string()) {
        out = {v.get<std::string>(), nullptr};
        return;
    }
    if (!v.is_object()) ctx.fail("expected a controller name or an inline controller");
    std::string problem;
    try {
        out = {"", std::make_shared<const AnimatorController>(AnimatorController::fromJson(v))};
    } catch (const ContentError& e) {
        problem = e.what();
    }
    // Outside the try: fail() throws a ContentError of its own.
    if (!problem.empty()) ctx.fail(problem);
}

// An inline controller is not written back: the dump says only that it is one.
void FieldTraits<ControllerSource>::write(const ControllerSource& value, Json& out) {
    if (value.inlineController) out = Json{{"inline", true}};
    else out = value.name;
}

// A controller file's name, or a controller written in place.
std::string FieldTraits<ControllerSource>::typeName(const TypeRegistry&) { return "controller"; }

}  // namespace engine
