#include <benchmark/benchmark.h>

#include <memory>

#include "GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/core/World.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Button.h"
#include "hero/Power_Handler.h"

namespace {

// The shipped mission in play (mission 1, the first hero, the briefing
// continued) on a 1280x720 headless context; nullptr (and the benchmark
// skipped) where there is none.
engine::RenderSystem* missionInPlay(engine::World& world, benchmark::State& state) {
    world.log().capture();
    engine::registerRenderTypes(world.types());
    game::registerGameTypes(world.types());
    auto context = engine::HeadlessContext::create({1280, 720}, world.log());
    if (!context) {
        state.SkipWithError("no headless GL context");
        return nullptr;
    }
    auto& renderer = world.addSystem<engine::RenderSystem>(world, std::move(context));
    world.loadScene("Mission");
    world.frame(1.0 / 60.0);
    engine::GameObject* play = world.find("MenuCanvas/Instructions/Panel/Continue");
    if (!play) {
        state.SkipWithError("no briefing to continue");
        return nullptr;
    }
    world.queueUiEvent([button = engine::Ref<engine::Button>(play->getComponent<engine::Button>())] {
        if (button) button->click();
    });
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60.0);
    return &renderer;
}

engine::World missionWorld() {
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
    setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
    return engine::World(std::move(setup));
}

// The mission drawn at 1280x720 by Mesa's software renderer on a headless
// EGL context, the driver's work included. Target: at most 12 ms a frame
// (the median of the runs) on the build machine.
void BM_MissionFrameDrawn(benchmark::State& state) {
    engine::World world = missionWorld();
    engine::RenderSystem* renderer = missionInPlay(world, state);
    if (!renderer) return;
    for (auto _ : state) {
        world.frame(1.0 / 60.0);
        glFinish();
    }
    state.counters["draws"] = renderer->stats().drawCalls;
    state.counters["target_ms"] = 12.0;
}
// CPU time counts every thread of the process: the software renderer's too.
BENCHMARK(BM_MissionFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

// The same frame with the powers' effects on screen: a slam struck every
// second in front of the hero and a tornado turning beside it. Its gap to
// BM_MissionFrameDrawn is what the effects cost.
void BM_MissionFrameWithPowers(benchmark::State& state) {
    engine::World world = missionWorld();
    engine::RenderSystem* renderer = missionInPlay(world, state);
    if (!renderer) return;
    auto* powers = world.findObjectOfType<hero::Power_Handler>();
    if (!powers) {
        state.SkipWithError("no powers in the mission");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // The tornado lasts 6.5 s: a new one before the last goes.
        if (frame % 360 == 0) powers->Power3_tornadoo();
        if (frame % 60 == 0) powers->Power1();
        ++frame;
        world.frame(1.0 / 60.0);
        glFinish();
    }
    state.counters["draws"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_MissionFrameWithPowers)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace
