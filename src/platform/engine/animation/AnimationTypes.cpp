/*
 * Ties the strings "Animator" and "Animation" to their component classes in the registry passed
 * in.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& types) {
    types.add<Animator>("Animator");
    types.add<Animation>("Animation");
}

}  // namespace engine
