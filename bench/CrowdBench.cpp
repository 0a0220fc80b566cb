/*
 * Measures the CPU time of one headless frame of mission 1 with 8, 80 or 800 enemies, in three
 * situations: briefing up, idle hero chased, bot playing. Registration makes one benchmark for
 * each pair, and its run builds a fresh world, loads the mission, copies the enemies up to the
 * wanted crowd, lets it settle and times a stretch of frames. Results go to the benchmark library
 * as manual time and counters, and into the table behind cells(). The closing report reads that
 * table, so it has to be printed after the benchmarks have run.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

#include <glm/gtc/quaternion.hpp>

#include "GameTypes.h"
#include "app/AutoplayBot.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "kits/ai/AICharacter.h"
#include "kits/character/ThirdPersonMotor.h"
#include "level/level_setting.h"
#include "level/vGameController.h"
#include "shared/SavedProgress.h"

namespace {

// Mission 1 with each of its enemies copied onto rings round it, so that a
// crowd of `total` stands where the mission's own groups stand.
constexpr int kMission = 1;
constexpr float kRingSpacing = 4.0f;  // metres between neighbours on a ring and between rings
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 300;    // the crowds reach the hero (or the bot them) in this
constexpr int kMeasuredFrames = 300;
constexpr int kHoldingMeasuredFrames = 120;

// The values index kSceneNames and kSceneKeys, and registerCells casts 0 to 2 back to Scene, so a
// new or moved entry must change both arrays and the loops up to 3 with it.
enum class Scene { Holding, Chasing, Bot };
const char* const kSceneNames[] = {"holding (briefing up)", "chasing an idle hero", "bot playing"};
const char* const kSceneKeys[] = {"holding", "chasing", "bot"};
const int kCounts[] = {8, 80, 800};

// CPU time of the calling thread alone: time spent preempted or asleep does not count, and neither
// does work done on other threads.
double threadMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::unique_ptr<engine::World> missionWorld() {
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
    setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
    auto world = std::make_unique<engine::World>(std::move(setup));
    world->log().capture();
    engine::registerRenderTypes(world->types());
    game::registerGameTypes(world->types());
    // The level is chosen in the prefs before the caller loads the "Mission" scene.
    shared::SavedProgress(world->prefs()).setCurrentLevel(kMission);
    return world;
}

// The i-th place (from 0) on rings round the origin, kRingSpacing apart.
glm::vec3 ringPlace(int i) {
    int ring = 1;
    for (;;) {
        // Places 4 m apart on a circle of radius 4 * ring give 2 * pi * ring seats, rounded down:
        // 6, 12, 18, 25 and so on.
        const int seats = static_cast<int>(2.0 * M_PI * ring);
        if (i < seats) {
            const float angle = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(seats);
            const float radius = kRingSpacing * static_cast<float>(ring);
            return {radius * std::sin(angle), 0.0f, radius * std::cos(angle)};
        }
        // Skips a full ring. For i = 7 the first ring takes 6, leaving seat 1 of 12 on the second:
        // 30 degrees at radius 8, about (4, 0, 6.9).
        i -= seats;
        ++ring;
    }
}

// Copies each enemy of the shown mission (total / their number - 1 times)
// round itself, raises the kill target to the crowd, gives the mission all
// the time it needs and the heroes all the health. Returns the enemies.
std::vector<kits::AICharacter*> growCrowd(engine::World& world, int total, bool keen) {
    const std::vector<kits::AICharacter*> originals = world.findObjectsOfType<kits::AICharacter>();
    // The original counts as one of its group: with 8 originals and a total of 800 each gets 100 -
    // 1 = 99 copies. The division rounds down, so a total that is no multiple of the originals
    // gives a smaller crowd, which BM_Crowd rejects.
    const int copies = total / static_cast<int>(originals.size()) - 1;
    for (kits::AICharacter* enemy : originals) {
        engine::GameObject& original = enemy->gameObject();
        const glm::vec3 at = original.transform().position();
        for (int i = 0; i < copies; ++i)
            world.instantiate(original, at + ringPlace(i), original.transform().rotation(), original.parent());
    }
    // These are static and belong to no single world, so each run writes them again after its
    // mission has loaded.
    level::level_setting::enemies_count = total;
    level::level_setting::missiontime = 1e6f;
    if (auto* controller = world.findObjectOfType<level::vGameController>()) {
        for (const auto& hero : controller->Players) {
            if (!hero) continue;
            for (kits::ThirdPersonMotor* motor : hero->getComponentsInChildren<kits::ThirdPersonMotor>(true)) {
                motor->maxHealth = 1e9f;
                motor->currentHealth = 1e9f;
            }
        }
    }
    // Searched again because the first list holds only the originals.
    std::vector<kits::AICharacter*> crowd = world.findObjectsOfType<kits::AICharacter>();
    // Every enemy sees the hero from wherever it stands and never lets go.
    if (keen) {
        for (kits::AICharacter* enemy : crowd) {
            enemy->sightRange = 1e4f;
            enemy->sightAngle = 360.0f;
            enemy->loseTargetDistance = 1e4f;
        }
    }
    return crowd;
}

// One result of the table, for one scene and one crowd size.
struct Cell {
    double frameMs = 0.0;
    double engaged = 0.0;  // share of the crowd chasing or attacking at the end
};
// Keyed by scene number and crowd size. BM_Crowd writes it and printTable reads it.
std::map<std::pair<int, int>, Cell>& cells() {
    static std::map<std::pair<int, int>, Cell> table;
    return table;
}

// Loading, copying and settling stay outside the measurement, since only the time handed to
// SetIterationTime is reported.
void BM_Crowd(benchmark::State& state, Scene scene) {
    const int total = static_cast<int>(state.range(0));
    Cell cell;
    for (auto _ : state) {
        // Declared before the world and so destroyed after it: the bot is given this stream to
        // write to.
        std::ostringstream reports;
        auto world = missionWorld();
        if (scene == Scene::Bot) game::startAutoplay(*world, reports);
        world->loadScene("Mission");
        world->frame(kFrame);
        const auto crowd = growCrowd(*world, total, scene == Scene::Chasing);
        auto* controller = world->findObjectOfType<level::vGameController>();
        // A crowd of another size would put a wrong figure under this heading, so the run is
        // skipped and its cell stays empty.
        if (!controller || static_cast<int>(crowd.size()) != total) {
            state.SkipWithError("mission 1 did not load with its enemies");
            return;
        }
        for (int i = 0; i < 10; ++i) world->frame(kFrame);
        // Only the chase continues the briefing here. Holding leaves it up, and in the bot scene
        // the call is left out too.
        if (scene == Scene::Chasing) controller->Continue();
        const int settle = scene == Scene::Holding ? 30 : kSettleFrames;
        for (int i = 0; i < settle; ++i) world->frame(kFrame);
        const int measured = scene == Scene::Holding ? kHoldingMeasuredFrames : kMeasuredFrames;
        const double began = threadMilliseconds();
        for (int i = 0; i < measured; ++i) world->frame(kFrame);
        // The mean over the measured frames: 1500 ms of CPU time over 300 frames gives 5 ms.
        cell.frameMs = (threadMilliseconds() - began) / measured;
        int engaged = 0;
        // The enemies are looked up afresh, as the frames since growCrowd may have removed some of
        // them. The share is still taken of the full total, so defeated enemies count as not
        // engaged.
        for (const kits::AICharacter* enemy : world->findObjectsOfType<kits::AICharacter>())
            if (enemy->state() == kits::AICharacter::State::Chase || enemy->state() == kits::AICharacter::State::Attack)
                ++engaged;
        cell.engaged = static_cast<double>(engaged) / total;
        // The library expects seconds, so a 5 ms frame is passed as 0.005 and shows as 5 ms in its
        // report.
        state.SetIterationTime(cell.frameMs / 1e3);
    }
    state.counters["frame_ms"] = cell.frameMs;
    state.counters["engaged"] = cell.engaged;
    cells()[{static_cast<int>(scene), total}] = cell;
}

// Three scenes by three counts. One iteration each is enough, because a single run already
// averages 120 or 300 frames.
void registerCells() {
    for (int scene = 0; scene < 3; ++scene)
        for (int total : kCounts)
            benchmark::RegisterBenchmark((std::string("BM_Crowd/") + kSceneKeys[scene]).c_str(), BM_Crowd,
                                         static_cast<Scene>(scene))
                ->Arg(total)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}

void printTable() {
    std::printf("\nCPU ms per headless frame (share of the crowd chasing or attacking)\n");
    std::printf("%-24s", "Enemies");
    for (int total : kCounts) std::printf("%18d", total);
    std::printf("\n");
    for (int scene = 0; scene < 3; ++scene) {
        std::printf("%-24s", kSceneNames[scene]);
        for (int total : kCounts) {
            const auto it = cells().find({scene, total});
            // A benchmark that was filtered out or skipped left no cell and shows as a dash.
            if (it == cells().end()) {
                std::printf("%18s", "-");
                continue;
            }
            char text[32];
            std::snprintf(text, sizeof text, "%.3f (%3.0f%%)", it->second.frameMs, it->second.engaged * 100.0);
            std::printf("%18s", text);
        }
        std::printf("\n");
    }
    // Returns -1 for a missing cell, so the checks for > 0 below leave out a verdict that has no
    // measurement behind it.
    const auto at = [](Scene scene, int total) {
        const auto it = cells().find({static_cast<int>(scene), total});
        return it == cells().end() ? -1.0 : it->second.frameMs;
    };
    const double chase80 = at(Scene::Chasing, 80);
    const double chase800 = at(Scene::Chasing, 800);
    const double hold800 = at(Scene::Holding, 800);
    // Both limits must hold. With 0.5 ms at 80 and 5.5 ms at 800 the ratio is 11 and the target is
    // met; 1 ms and 8.5 ms give only 8.5x but exceed 8 ms.
    if (chase80 > 0.0 && chase800 > 0.0)
        std::printf("800 chasing: %.1fx the 80 frame (target <= 12x), %.2f ms (target <= 8 ms): %s\n",
                    chase800 / chase80, chase800, chase800 <= 12.0 * chase80 && chase800 <= 8.0 ? "met" : "NOT MET");
    if (hold800 > 0.0)
        std::printf("800 holding: %.2f ms (target <= 2 ms): %s\n", hold800, hold800 <= 2.0 ? "met" : "NOT MET");
}

}  // namespace

// A missed target is only printed: the exit code is 1 for unknown arguments and 0 otherwise.
int main(int argc, char** argv) {
    registerCells();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
