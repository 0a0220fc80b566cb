/*
 * Binds the public settings of AudioSource to field names in the type registry; the playing flag
 * and play count are left out as runtime state.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void registerAudioTypes(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute);
}

}  // namespace engine
