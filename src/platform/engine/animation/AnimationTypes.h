#pragma once

namespace engine {

class TypeRegistry;

// Animator and Animation, by the names scene files use.
void registerAnimationTypes(TypeRegistry& types);

}  // namespace engine
