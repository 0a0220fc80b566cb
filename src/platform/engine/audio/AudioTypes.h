/*
 * Declares the call that adds the audio component to a TypeRegistry.
 */
#pragma once

namespace engine {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& types);

}  // namespace engine
