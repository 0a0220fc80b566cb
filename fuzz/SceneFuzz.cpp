// A scene file: every fault must be a ContentError, never a crash or another exception.
#include "FuzzWorld.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzWorld fuzzed = fuzz::worldWith(fuzz::bytes(data, size));
    try {
        engine::SceneLoader(fuzzed.world, fuzzed.files).buildScene("Fuzz");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
