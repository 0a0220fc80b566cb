/*
 * Times one frame of a mission-like world whose scene is generated as JSON text instead of read
 * from content files. The text goes into an in-memory scene source, the world loads it by name,
 * and warm-up frames run before the timed ones. All timed frames advance the same world, so each
 * starts from the state the last one left.
 */
#include <benchmark/benchmark.h>

#include <sstream>

#include "GameTypes.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFiles.h"
#include "kits/ai/AICharacter.h"

namespace {

// A city block of a mission: ground, 200 buildings, 20 trigger zones, one
// hero and 30 enemies that see and chase it.
std::string missionSizedScene() {
    std::ostringstream s;
    // The ground opens the list without a comma and every later object brings its own leading one,
    // so it must stay first.
    s << R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    for (int i = 0; i < 200; ++i) {
        // Ten rows of twenty: x runs from -171 to 171 and z from 40 to 202, with 12 units free
        // between neighbouring 6-unit boxes.
        const int x = (i % 20) * 18 - 171;
        const int z = (i / 20) * 18 + 40;
        s << R"(, {"name": "Building)" << i << R"(", "position": [)" << x << ", 5, " << z
          << R"(], "components": [{"type": "BoxCollider", "size": [6, 10, 6]}]})";
    }
    for (int i = 0; i < 20; ++i) {
        s << R"(, {"name": "Zone)" << i << R"(", "position": [)" << (i * 17 - 160) << R"(, 1, 90], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}]})";
    }
    // The huge health keeps the hero alive under attack however many frames are run.
    s << R"(, {"name": "Hero", "tag": "Player", "position": [0, 1, 10], "components": [
        {"type": "Rigidbody", "mass": 80, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
        {"type": "ThirdPersonController", "maxHealth": 1e9, "currentHealth": 1e9}]})";
    // The farthest enemy starts about 55 units from the hero, well inside the sight range of 400.
    for (int i = 0; i < 30; ++i) {
        s << R"(, {"name": "Enemy)" << i << R"(", "position": [)" << (i % 6) * 9 - 22 << ", 0, " << (i / 6) * 9 - 40
          << R"(], "components": [{"type": "AICharacter", "sightRange": 400, "sightAngle": 360, "loseTargetDistance": 500},
             {"type": "NavAgent", "radius": 0.6, "height": 2}, {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]}]})";
    }
    s << "]}";
    return s.str();
}

void BM_MissionFrame(benchmark::State& state) {
    engine::WorldSetup setup;
    auto scenes = std::make_unique<engine::InlineScenes>();
    scenes->scene("Mission", missionSizedScene());
    setup.scenes = std::move(scenes);
    engine::World world(std::move(setup));
    world.log().capture();
    game::registerGameTypes(world.types());
    world.loadScene("Mission");
    // Past the first frames: the navigation mesh is built and the chase is on.
    for (int i = 0; i < 120; ++i) world.frame(1.0 / 60.0);
    for (auto _ : state) world.frame(1.0 / 60.0);
    // Counted once after timing, to show that the measured frames carried the intended load: 30
    // means every enemy was engaged at the end.
    int chasing = 0;
    for (auto* enemy : world.findObjectsOfType<kits::AICharacter>())
        if (enemy->state() == kits::AICharacter::State::Chase || enemy->state() == kits::AICharacter::State::Attack)
            ++chasing;
    state.counters["chasing"] = chasing;
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond);

}  // namespace
