/*
 * Registers AudioSource by name, with the binding from its bind().
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"

namespace engine {

void registerAudioTypes(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
}

}  // namespace engine
