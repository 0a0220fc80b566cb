#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace engine {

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
