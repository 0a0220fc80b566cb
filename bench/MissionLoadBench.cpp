#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "GameTypes.h"
#include "app/AutoplayBot.h"
#include "app/MissionReporter.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/core/World.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFiles.h"
#include "kits/navigation/NavigationSystem.h"

namespace {

// Saved progress in memory, or (with `prefsFile`) in the store the game
// itself writes, with its commits to disk.
std::unique_ptr<engine::World> contentWorld(const std::filesystem::path& prefsFile = {}) {
    engine::WorldSetup setup;
    setup.scenes = std::make_unique<engine::ContentDirectory>(GAME_CONTENT_DIR);
    if (prefsFile.empty())
        setup.openPrefs = [](engine::Log&) { return std::make_unique<engine::MemoryPrefStore>(); };
    else
        setup.openPrefs = [prefsFile](engine::Log& log) { return engine::SqlitePrefStore::open(prefsFile, log); };
    auto world = std::make_unique<engine::World>(std::move(setup));
    world->log().capture();
    engine::registerRenderTypes(world->types());
    game::registerGameTypes(world->types());
    return world;
}

// The shipped mission scene from its files to ready to play in a fresh
// world: read, built, woken, and its navigation mesh in place.
void BM_MissionSceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = contentWorld();
        state.ResumeTiming();
        world->loadScene("Mission");
        world->frame(1.0 / 60.0);
        if (!navigation::ensureNavigation(*world).navMesh()) {
            state.SkipWithError("the mission has no navigation mesh");
            return;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["target_ms"] = 150.0;
}
BENCHMARK(BM_MissionSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

double threadMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A test driver (the bot, the reporter) as a system whose own thread CPU
// time is added up, so that the frame can be told apart from the driver's
// work: a defeat makes the bot choose a new goal, which is not the game's.
template <typename Driver>
class TimedDriver final : public engine::WorldSystem {
public:
    template <typename... Args>
    explicit TimedDriver(double& spent, Args&&... args) : spent_(spent), driver_(std::forward<Args>(args)...) {}
    Driver& driver() { return driver_; }
    void fixedStep(double dt) override { timed([&] { driver_.fixedStep(dt); }); }
    void input() override { timed([&] { driver_.input(); }); }
    void animate(double dt) override { timed([&] { driver_.animate(dt); }); }
    void render() override { timed([&] { driver_.render(); }); }
    void sceneUnloading() override { timed([&] { driver_.sceneUnloading(); }); }

private:
    template <typename Hook>
    void timed(Hook hook);
    double& spent_;
    Driver driver_;
};

template <typename Driver>
template <typename Hook>
void TimedDriver<Driver>::timed(Hook hook) {
    const double began = threadMilliseconds();
    hook();
    spent_ += threadMilliseconds() - began;
}

double wallMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The shipped mission played by the autoplay bot to its end: the steady
// frame (the median) against the frames in which a defeat or a pickup is
// reported and the two after them, where what they spawn and destroy lands
// (the victory screen is a change of screen, not counted).
// Headless, the ratio counts the whole frame, bot and reporter included;
// game_ratio counts the game's own work, the frame less their time. Thread
// CPU time, so that a busy machine's preemption is not counted as the
// game's. Drawn (1280x720 on the software GL, the frame finished each
// time), wall time: the frame a player waits for, the driver's threads
// included. Saved progress goes to disk as in the game. Two sessions on one
// prefs file: a new player's, and a returning player's, whose file was
// closed by the session before.
void missionSpikeFrames(benchmark::State& state, bool drawn) {
    std::vector<double> frames;
    std::vector<double> framesWithDrivers;
    double worstEvent = 0.0;
    double worstEventWithDrivers = 0.0;
    int events = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("spike-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto now = drawn ? wallMilliseconds : threadMilliseconds;
    for (auto _ : state) {
        auto world = contentWorld(folder / "prefs.db");
        if (drawn) {
            auto context = engine::HeadlessContext::create({1280, 720}, world->log());
            if (!context) {
                state.SkipWithError("no headless GL context");
                break;
            }
            engine::RenderSystemOptions options;
            options.contentRoot = GAME_CONTENT_DIR;
            world->addSystem<engine::RenderSystem>(*world, std::move(context), options);
        }
        std::ostringstream reports;
        double driverMs = 0.0;
        world->addSystem<TimedDriver<game::AutoplayBot>>(driverMs, *world);
        auto& reporter =
            world->addSystem<TimedDriver<game::MissionReporter>>(driverMs, *world, reports).driver();
        world->loadScene("Mission");
        for (int i = 0; i < 120; ++i) world->frame(1.0 / 60.0);  // past loading and the briefing
        if (drawn) glFinish();
        std::vector<double> eventFrames;
        std::vector<double> eventFramesWithDrivers;
        int after = 0;
        for (int i = 0; i < 60 * 90; ++i) {
            const std::size_t reported = reports.str().size();
            driverMs = 0.0;
            const double began = now();
            world->frame(1.0 / 60.0);
            if (drawn) glFinish();
            const double withDrivers = now() - began;
            const double took = withDrivers - driverMs;
            frames.push_back(took);
            framesWithDrivers.push_back(withDrivers);
            const std::string news = reports.str().substr(reported);
            if (news.find("defeated") != std::string::npos || news.find("picked up") != std::string::npos) {
                after = 3;
                ++events;
            }
            if (after > 0) {
                --after;
                eventFrames.push_back(took);
                eventFramesWithDrivers.push_back(withDrivers);
            }
            if (reporter.finished() || world->quitRequested()) break;
        }
        if (!eventFrames.empty()) {
            worstEvent = std::max(worstEvent, *std::max_element(eventFrames.begin(), eventFrames.end()));
            worstEventWithDrivers = std::max(
                worstEventWithDrivers, *std::max_element(eventFramesWithDrivers.begin(), eventFramesWithDrivers.end()));
        }
    }
    std::filesystem::remove_all(folder);
    if (events == 0) {
        state.SkipWithError("nothing happened in the mission");
        return;
    }
    const double steady = median(frames);
    const double steadyWithDrivers = median(framesWithDrivers);
    state.counters["steady_ms"] = steadyWithDrivers;
    state.counters["worst_event_ms"] = worstEventWithDrivers;
    state.counters["events"] = events;
    state.counters["ratio"] = worstEventWithDrivers / steadyWithDrivers;
    state.counters["game_steady_ms"] = steady;
    state.counters["game_worst_event_ms"] = worstEvent;
    state.counters["game_ratio"] = worstEvent / steady;
    state.counters["target_ratio"] = 2.0;
}

void BM_MissionSpikeFrames(benchmark::State& state) { missionSpikeFrames(state, false); }
BENCHMARK(BM_MissionSpikeFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MissionSpikeFramesDrawn(benchmark::State& state) { missionSpikeFrames(state, true); }
BENCHMARK(BM_MissionSpikeFramesDrawn)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
