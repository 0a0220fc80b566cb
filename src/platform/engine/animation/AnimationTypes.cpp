/*
 * Makes Animator and Animation available to scene files by registering their fields, methods and
 * checks. The traits for ControllerSource let one field hold either a controller's name or a whole
 * controller written in place. A name is only stored here and gets loaded by the Animator later,
 * while an inline controller is built at once.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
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
        // If fromJson() throws, the assignment is not reached and `out` keeps its old value.
        out = {"", std::make_shared<const AnimatorController>(AnimatorController::fromJson(v))};
    } catch (const ContentError& e) {
        problem = e.what();
    }
    // Outside the try: fail() throws a ContentError of its own.
    if (!problem.empty()) ctx.fail(problem);
}

// An inline controller is not written back: the dump says only that it is one.
Json FieldTraits<ControllerSource>::write(const ControllerSource& value) {
    // The inline controller is tested first, as in Animator::graph(), where it wins over a name.
    if (value.inlineController) return Json{{"inline", true}};
    return value.name;
}

void registerAnimationTypes(TypeRegistry& types) {
    types.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .validate([](const Animator& a) -> std::string {
            return a.controller.name.empty() && !a.controller.inlineController ? "an Animator needs a \"controller\""
                                                                               : "";
        });
    types.add<Animation>("Animation")
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .method("play", &Animation::play)
        .method("stop", &Animation::stop)
        .validate(
            [](const Animation& a) -> std::string { return a.clip.empty() ? "an Animation needs a \"clip\"" : ""; });
}

}  // namespace engine
