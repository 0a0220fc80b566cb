// A prefab file, also instancing itself and the small "box" prefab.
#include "FuzzWorld.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzWorld fuzzed = fuzz::worldWith(fuzz::bytes(data, size));
    try {
        engine::SceneLoader(fuzzed.world, fuzzed.files).buildPrefab("Fuzz");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
