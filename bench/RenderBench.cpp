#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

namespace {

// 500 shadow-casting objects (five meshes, four materials by colour) on a
// ground plane, a shadowed sun and a skybox, at 1280x720 in Mesa's software
// renderer on a headless EGL context. `moving`: every object turns a little
// each frame, so nothing drawn the frame before (the shadow map) stays.
void renderFrames(benchmark::State& state, bool moving) {
    engine::World world{engine::WorldSetup{}};
    world.log().capture();
    engine::registerRenderTypes(world.types());
    auto context = engine::HeadlessContext::create({1280, 720}, world.log());
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    auto& renderer = world.addSystem<engine::RenderSystem>(world, std::move(context));

    engine::GameObject& eye = world.createObject("Camera");
    eye.transform().setPosition({0, 18, -40});
    eye.transform().setEulerAngles({22, 0, 0});
    eye.addComponent<engine::Camera>();
    engine::GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<engine::Light>();
    engine::GameObject& ground = world.createObject("Ground");
    ground.transform().setLocalScale({8, 1, 8});
    ground.addComponent<engine::MeshRenderer>().mesh = engine::PrimitiveMesh::Plane;

    const engine::PrimitiveMesh meshes[] = {engine::PrimitiveMesh::Box, engine::PrimitiveMesh::Sphere,
                                            engine::PrimitiveMesh::Capsule, engine::PrimitiveMesh::Cylinder,
                                            engine::PrimitiveMesh::Cone};
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& o = world.createObject("Object");
        o.transform().setPosition({static_cast<float>(i % 25) * 2.5f - 30.0f, 1.0f, static_cast<float>(i / 25) * 2.5f - 10.0f});
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.mesh = meshes[i % 5];
        r.color = glm::vec4(0.3f + 0.2f * static_cast<float>(i % 4), 0.5f, 0.7f, 1.0f);
        objects.push_back(&o);
    }
    world.frame(1.0 / 60.0);  // shaders, meshes and the scene lists are made here
    float angle = 0.0f;
    for (auto _ : state) {
        if (moving) {
            angle += 1.0f;
            for (engine::GameObject* o : objects) o->transform().setEulerAngles({0, angle, 0});
        }
        world.frame(1.0 / 60.0);
        glFinish();  // count the GPU's (here: the CPU's) work, not only the submission
    }
    state.counters["objects"] = 500;
    state.counters["draws"] = renderer.stats().drawCalls;
}

void BM_RenderFrame(benchmark::State& state) {
    renderFrames(state, false);
    // A third of the 44.9 ms this frame took on the build machine before
    // the renderer's cheap wins, measured side by side.
    state.counters["target_ms"] = 44.9 / 3.0;
}

// The same with nothing kept from the frame before: no target of its own,
// it tells what a still scene saves.
void BM_RenderFrameMoving(benchmark::State& state) { renderFrames(state, true); }

// CPU time counts every thread of the process: the software renderer's too.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();
BENCHMARK(BM_RenderFrameMoving)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace
