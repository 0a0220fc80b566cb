/*
 * Measures the speed of the ETC1 encoder and decoder and the quality of the encoded picture. The
 * input is one shared picture, generated on first use or replaced by a file named on the command
 * line. That option has to be handled before the library parses the arguments and before a
 * benchmark takes its reference to the picture. After the registered benchmarks, a separate
 * summary encodes the picture again and compares speed and PSNR with the targets.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Etc1.h"
#include "engine/image/ImageDecoder.h"

namespace {

constexpr int kSide = 2048;
// The generated picture has about 4.19 Mpx, so this target allows roughly 10.4 ms for one encode.
constexpr double kTargetMpxPerSecond = 405.0;
constexpr double kTargetPsnr = 34.5;

// A photo-like picture: smooth sky-like gradients, a textured ground, hard
// edged shapes of other colours, fine detail and sensor-like noise.
std::vector<std::uint8_t> photoLike() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    // A fixed, nonzero seed makes every run encode the same picture. The xorshift steps below
    // never turn a nonzero state into zero.
    std::uint32_t seed = 0x9e3779b9u;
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
                // The product of two sines stays within -1..1, so red, for example, stays within
                // 70..180 before the noise.
                const double t = std::sin(u * 60 + std::sin(v * 40) * 2) * std::sin(v * 70);
                r = 110 + 40 * t + 30 * u;
                g = 95 + 35 * t;
                b = 60 + 20 * t;
            }
            // Hard-edged shapes: a sun, a house and a dark pole.
            const double du = u - 0.75, dv = v - 0.2;
            // The shapes are painted in order, later ones over earlier ones. The radius here is
            // the root of 0.006, about 0.077 of the side or 159 pixels.
            if (du * du + dv * dv < 0.006) r = 255, g = 220, b = 120;
            if (u > 0.15 && u < 0.45 && v > 0.4 && v < 0.8) {
                // Windows repeat every 3 / 40 of the side, about 154 pixels, and fill the first
                // 40% of each step across and the first half of each step down.
                const bool window = std::fmod(u * 40, 3.0) < 1.2 && std::fmod(v * 40, 3.0) < 1.5;
                r = window ? 250 : 180, g = window ? 240 : 40, b = window ? 200 : 35;
            }
            if (u > 0.6 && u < 0.61 && v > 0.3) r = 30, g = 30, b = 35;
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kSide + x) * 4;
            const double c[3] = {r, g, b};
            // Noise is drawn separately for each channel and added before the clamp, so 255 + 4
            // stays 255 instead of wrapping round to 3.
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(c[ch])) + noise(), 0, 255));
            p[3] = 255;
        }
    }
    return rgba;
}

// Empty rgba means that nothing has been generated or loaded yet; picture() relies on this.
struct Picture {
    std::string name = "photo-like picture";
    glm::ivec2 size{kSide, kSide};
    std::vector<std::uint8_t> rgba;
};

// The generated picture unless `--image FILE` named a PNG or JPEG.
Picture& picture() {
    static Picture chosen;
    if (chosen.rgba.empty()) chosen.rgba = photoLike();
    return chosen;
}

bool loadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // caught here.
    if (!file.good() && !file.eof()) {
        std::fprintf(stderr, "etc1_bench: [%s] cannot read the file\n", path.c_str());
        return false;
    }
    engine::DecodedPixels decoded = engine::decodePicture(bytes);
    if (!decoded.ok()) {
        std::fprintf(stderr, "etc1_bench: [%s] %s\n", path.c_str(), decoded.error.c_str());
        return false;
    }
    // Reached only after a successful decode, so a failed load never replaces the pixels. The path
    // becomes the name in the summary.
    picture() = {path, decoded.size, std::move(decoded.rgba)};
    return true;
}

// Takes `--image FILE` (or `--image=FILE`) out of the arguments.
bool takeImageOption(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string path;
        if (std::strcmp(argv[i], "--image") == 0) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "etc1_bench: --image needs a PNG or JPEG file\n");
                return false;
            }
            path = argv[++i];
        } else if (std::strncmp(argv[i], "--image=", 8) == 0) {
            path = argv[i] + 8;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        if (!loadPicture(path)) return false;
    }
    argc = kept;
    return true;
}

double megapixels() {
    const Picture& p = picture();
    return double(p.size.x) * p.size.y / 1e6;
}

// One core, the whole 2048 x 2048 picture per iteration.
void BM_Etc1Encode(benchmark::State& state) {
    const Picture& p = picture();
    std::vector<std::uint8_t> blocks;
    for (auto _ : state) {
        blocks = engine::etc1::encode(p.rgba, p.size);
        benchmark::DoNotOptimize(blocks.data());
    }
    // Quality is computed once, outside the timed loop, from the blocks of the last iteration.
    const double psnr = engine::etc1::rgbPsnr(p.rgba, engine::etc1::decode(blocks, p.size));
    // The library multiplies this by the iterations and divides by the elapsed time, which
    // UseRealTime makes wall time: 100 encodes of 4.19 Mpx in one second show as about 419 Mpx/s.
    state.counters["Mpx/s"] = benchmark::Counter(megapixels(), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["PSNR_dB"] = psnr;
}
BENCHMARK(BM_Etc1Encode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Etc1Decode(benchmark::State& state) {
    const Picture& p = picture();
    // Encoded once before the loop, so only decoding is timed.
    const auto blocks = engine::etc1::encode(p.rgba, p.size);
    for (auto _ : state) {
        auto rgba = engine::etc1::decode(blocks, p.size);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(megapixels(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Etc1Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The figures against their targets: best of five single-core encodes.
void printSummary() {
    const Picture& p = picture();
    double best = 1e9;
    std::vector<std::uint8_t> blocks;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        blocks = engine::etc1::encode(p.rgba, p.size);
        // The shortest of the five wall times counts, which keeps an interruption in one encode
        // from lowering the figure.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double mpx = megapixels() / best;
    const double psnr = engine::etc1::rgbPsnr(p.rgba, engine::etc1::decode(blocks, p.size));
    std::printf("ETC1 encode of the %dx%d %s on one core: %.1f Mpx/s (target >= %.0f), "
                "RGB PSNR %.2f dB (target >= %.1f): %s\n",
                p.size.x, p.size.y, p.name.c_str(), mpx, kTargetMpxPerSecond, psnr, kTargetPsnr,
                mpx >= kTargetMpxPerSecond && psnr >= kTargetPsnr ? "met" : "NOT MET");
}

}  // namespace

// A missed target changes only the printed verdict, not the exit code.
int main(int argc, char** argv) {
    if (!takeImageOption(argc, argv)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
