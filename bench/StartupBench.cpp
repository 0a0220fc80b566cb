#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a player waits for and what the machine holds, measured on the
// game itself: each run is a fresh process, timed from fork to exit, with
// its peak resident size from the kernel.
struct GameRun {
    double seconds = 0.0;
    double peakMegabytes = 0.0;
    bool succeeded = false;
};

// A prefs file of its own per process: runs never share saved progress.
fs::path scratchFolder() {
    const fs::path folder = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

GameRun runGame(std::vector<std::string> args) {
    const fs::path folder = scratchFolder();
    args.insert(args.end(), {"--prefs", (folder / "prefs.db").string()});
    std::vector<char*> argv;
    std::string program = GAME_EXECUTABLE;
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto began = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    GameRun run;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // the kernel counts kilobytes
    run.succeeded = WIFEXITED(status);
    fs::remove_all(folder);
    return run;
}

enum class Figure { Milliseconds, PeakMegabytes };

void report(benchmark::State& state, const std::vector<std::string>& args, Figure figure, double target) {
    double worst = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        const GameRun run = runGame(args);
        if (!run.succeeded) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        const double value = figure == Figure::PeakMegabytes ? run.peakMegabytes : run.seconds * 1000.0;
        worst = std::max(worst, value);
        total += value;
        state.SetIterationTime(run.seconds);
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters[figure == Figure::PeakMegabytes ? "mb" : "ms"] = mean;
    state.counters["worst"] = worst;
    state.counters["target"] = target;
    state.SetLabel(mean < target ? "on target" : "OVER TARGET");
}

// Process start to the first frame of a mission a player can act in, with
// every content file read and the navigation ready: one frame, then exit.
void BM_StartToFirstMissionFrame(benchmark::State& state) {
    report(state, {"--headless", "--mission", "1", "--seconds", "0.0167"}, Figure::Milliseconds, 500.0);
}
BENCHMARK(BM_StartToFirstMissionFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A mission played by the autoplay bot for twenty seconds without drawing.
void BM_PeakMemoryHeadlessMission(benchmark::State& state) {
    report(state, {"--headless", "--mission", "1", "--autoplay", "--seconds", "20"}, Figure::PeakMegabytes, 100.0);
}
BENCHMARK(BM_PeakMemoryHeadlessMission)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The same, drawn at 1280x720 by the software renderer, for three seconds.
void BM_PeakMemoryRenderedMission(benchmark::State& state) {
    const fs::path shot = fs::temp_directory_path() / ("startup-bench-shot-" + std::to_string(::getpid()) + ".png");
    report(state,
           {"--headless", "--size", "1280x720", "--screenshot", shot.string(), "--mission", "1", "--autoplay",
            "--seconds", "3"},
           Figure::PeakMegabytes, 180.0);
    fs::remove(shot);
}
BENCHMARK(BM_PeakMemoryRenderedMission)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
