/*
 * Measures how fast the ETC1 codec encodes and decodes one generated picture, and how close the
 * decoded result stays to the source. The registered benchmarks and the summary share that
 * picture, which is built once on first use and then only read. main runs the registered
 * benchmarks first; the summary then times encodes of its own, and its verdict is printed text
 * that leaves the exit code at 0.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/image/Etc1.h"

namespace {

constexpr int kSide = 2048;
constexpr double kTargetMpxPerSecond = 200.0;
constexpr double kTargetPsnr = 34.0;

// A photo-like picture: smooth sky-like gradients, a textured ground, hard
// edged shapes of other colours, fine detail and sensor-like noise.
std::vector<std::uint8_t> photoLike() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    std::uint32_t seed = 0x9e3779b9u;
    // Xorshift from a fixed non-zero seed: the picture is the same in every run, so PSNR figures
    // can be compared. A zero seed would stay zero and make every noise value -4.
    auto noise = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<int>(seed % 9) - 4;  // -4..4
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double u = x / double(kSide);
            const double v = y / double(kSide);
            double r, g, b;
            if (v < 0.55) {  // sky
                r = 90 + 100 * v + 20 * std::sin(u * 3.1);
                g = 140 + 80 * v;
                b = 230 - 40 * v + 15 * std::cos(u * 2.3);
            } else {  // ground with a soft texture
                const double t = std::sin(u * 60 + std::sin(v * 40) * 2) * std::sin(v * 70);
                r = 110 + 40 * t + 30 * u;
                g = 95 + 35 * t;
                b = 60 + 20 * t;
            }
            // Hard-edged shapes: a sun, a house and a dark pole.
            const double du = u - 0.75, dv = v - 0.2;
            // The squared radius 0.006 is a radius of about 0.077 of the side, or 159 pixels.
            if (du * du + dv * dv < 0.006) r = 255, g = 220, b = 120;
            if (u > 0.15 && u < 0.45 && v > 0.4 && v < 0.8) {
                // Windows repeat every 3/40 of the side, about 154 pixels, and are 1.2/40 wide and
                // 1.5/40 high, about 61 by 77 pixels.
                const bool window = std::fmod(u * 40, 3.0) < 1.2 && std::fmod(v * 40, 3.0) < 1.5;
                r = window ? 250 : 180, g = window ? 240 : 40, b = window ? 200 : 35;
            }
            if (u > 0.6 && u < 0.61 && v > 0.3) r = 30, g = 30, b = 35;
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kSide + x) * 4;
            const double c[3] = {r, g, b};
            // Each channel draws its own noise, and the clamp comes after it: the sun's red of 255
            // plus 4 would otherwise wrap to 3 in the byte.
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(c[ch])) + noise(), 0, 255));
            p[3] = 255;
        }
    }
    return rgba;
}

const std::vector<std::uint8_t>& picture() {
    static const std::vector<std::uint8_t> pixels = photoLike();
    return pixels;
}

// One core, the whole 2048 x 2048 picture per iteration.
void BM_Etc1Encode(benchmark::State& state) {
    // Fetched before the loop, so that building the picture is not timed.
    const auto& rgba = picture();
    std::vector<std::uint8_t> blocks;
    for (auto _ : state) {
        blocks = engine::etc1::encode(rgba, {kSide, kSide});
        benchmark::DoNotOptimize(blocks.data());
    }
    const double psnr = engine::etc1::rgbPsnr(rgba, engine::etc1::decode(blocks, {kSide, kSide}));
    // Pixels per iteration times iterations over elapsed time: 4.19 Mpx at 20 ms each gives about
    // 210 Mpx/s.
    state.counters["Mpx/s"] = benchmark::Counter(double(kSide) * kSide / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["PSNR_dB"] = psnr;
}
BENCHMARK(BM_Etc1Encode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Etc1Decode(benchmark::State& state) {
    const auto blocks = engine::etc1::encode(picture(), {kSide, kSide});
    for (auto _ : state) {
        auto rgba = engine::etc1::decode(blocks, {kSide, kSide});
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(kSide) * kSide / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Etc1Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The figures against their targets: best of five single-core encodes.
void printSummary() {
    const auto& rgba = picture();
    double best = 1e9;
    std::vector<std::uint8_t> blocks;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        blocks = engine::etc1::encode(rgba, {kSide, kSide});
        // The fastest run is the one least disturbed by other work; 200 Mpx/s needs it at 21 ms or
        // less.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double mpx = double(kSide) * kSide / 1e6 / best;
    const double psnr = engine::etc1::rgbPsnr(rgba, engine::etc1::decode(blocks, {kSide, kSide}));
    // The verdict compares the unrounded figures, so 199.7 Mpx/s prints as 200 and still reads NOT
    // MET.
    std::printf("ETC1 encode of a %dx%d photo-like picture on one core: %.0f Mpx/s (target >= %.0f), "
                "RGB PSNR %.2f dB (target >= %.0f): %s\n",
                kSide, kSide, mpx, kTargetMpxPerSecond, psnr, kTargetPsnr,
                mpx >= kTargetMpxPerSecond && psnr >= kTargetPsnr ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
