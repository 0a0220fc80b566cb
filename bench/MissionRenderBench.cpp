#include <benchmark/benchmark.h>

#include <memory>

#include "GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "engine/ui/Button.h"
#include "hero/Power_Handler.h"
#include "shared/SavedProgress.h"

namespace {

// The shipped mission `mission` in play (the first hero, the briefing
// continued), drawn at 1280x720 by Mesa's software renderer on a headless
// EGL context; null (and the benchmark skipped) when it cannot be.
struct DrawnMission {
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* renderer = nullptr;

    DrawnMission(benchmark::State& state, int mission) {
        engine::WorldSetup setup;
        setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
        setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
        world = std::make_unique<engine::World>(std::move(setup));
        world->log().capture();
        engine::registerRenderTypes(world->types());
        game::registerGameTypes(world->types());
        auto context = engine::HeadlessContext::create({1280, 720}, world->log());
        if (!context) {
            state.SkipWithError("no headless GL context");
            world.reset();
            return;
        }
        // Models and pictures from the shipped content, wherever the run starts.
        engine::RenderSystemOptions options;
        options.contentRoot = GAME_CONTENT_DIR;
        renderer = &world->addSystem<engine::RenderSystem>(*world, std::move(context), options);
        shared::SavedProgress(world->prefs()).setCurrentLevel(mission);
        world->loadScene("Mission");
        world->frame(1.0 / 60.0);
        engine::GameObject* play = world->find("MenuCanvas/Instructions/Panel/Continue");
        if (!play) {
            state.SkipWithError("no briefing to continue");
            world.reset();
            return;
        }
        world->queueUiEvent([button = engine::Ref<engine::Button>(play->getComponent<engine::Button>())] {
            if (button) button->click();
        });
        for (int i = 0; i < 60; ++i) world->frame(1.0 / 60.0);
    }

    void measure(benchmark::State& state) {
        for (auto _ : state) {
            world->frame(1.0 / 60.0);
            glFinish();
        }
        state.counters["draws"] = renderer->stats().drawCalls;
    }
};

// Mission 1. Target: at most 12 ms a frame (the median of the runs) on the
// build machine.
void BM_MissionFrameDrawn(benchmark::State& state) {
    DrawnMission m(state, 1);
    if (!m.world) return;
    m.measure(state);
    state.counters["target_ms"] = 12.0;
}
// CPU time counts every thread of the process: the software renderer's too.
BENCHMARK(BM_MissionFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

// The same frame with the powers' effects on screen: a slam struck every
// second in front of the hero and a tornado turning beside it. Its gap to
// BM_MissionFrameDrawn is what the effects cost.
void BM_MissionFrameWithPowers(benchmark::State& state) {
    DrawnMission m(state, 1);
    if (!m.world) return;
    auto* powers = m.world->findObjectOfType<hero::Power_Handler>();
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
        m.world->frame(1.0 / 60.0);
        glFinish();
    }
    state.counters["draws"] = m.renderer->stats().drawCalls;
}
BENCHMARK(BM_MissionFrameWithPowers)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

// Mission 11 in the car: driven down the interchange's road at its police
// cars, with drones overhead: the vehicles' share of a frame.
void BM_MissionFrameInTheCar(benchmark::State& state) {
    DrawnMission m(state, 11);
    if (!m.world) return;
    engine::InputSystem& input = engine::ensureInput(*m.world);
    input.setButton(engine::InputDevice::Keyboard, "f", true);
    for (int i = 0; i < 10; ++i) m.world->frame(1.0 / 60.0);
    input.setButton(engine::InputDevice::Keyboard, "f", false);
    input.setButton(engine::InputDevice::Keyboard, "w", true);
    for (int i = 0; i < 180; ++i) m.world->frame(1.0 / 60.0);
    m.measure(state);
}
BENCHMARK(BM_MissionFrameInTheCar)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace
