// An animation clip file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/animation/AnimationLibrary.h"

// Feeds arbitrary bytes to the animation clip loader as a clip's text: a ContentError is an
// accepted refusal, any other exception escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AnimationLibrary library;
    library.addInline("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    try {
        library.clip("fuzz");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
