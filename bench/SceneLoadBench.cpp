// Loading and unloading a scene of N plain root objects: both must grow
// linearly with N (the reported complexity is O(N), not O(N^2)).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/MemoryPrefStore.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFiles.h"

namespace {

// The comma goes before each object but the first, so 2 objects give O0,O1 and 0 objects give an
// empty list that is still valid JSON.
std::string sceneOf(int objects) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i > 0) json += ',';
        json += R"({"name": "O)" + std::to_string(i) + R"(", "position": [1, 0, 2]})";
    }
    return json + "]}";
}

void BM_LoadAndUnloadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::InlineScenes>(
        engine::InlineScenes().scene("Big", sceneOf(objects)).scene("Empty", R"({"objects": []})"));
    setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
    engine::World world(std::move(setup));
    world.log().setSink([](const engine::LogLine&) {});
    for (auto _ : state) {
        world.loadScene("Big");
        world.frame(1.0 / 60.0);
        // Loading Empty unloads what Big built, so one pass times both directions and the next
        // pass starts without those objects.
        world.loadScene("Empty");
        world.frame(1.0 / 60.0);
    }
    state.SetComplexityN(objects);
}
// The sizes are the two ends and the powers of two between them: 12500, 16384, 32768, 65536 and
// 100000. Complexity without an argument fits the best matching curve.
BENCHMARK(BM_LoadAndUnloadScene)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
