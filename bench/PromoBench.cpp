/*
 * Measures how heavy promotion data affects the rendered main menu, in longest frame time and peak
 * resident memory. Each benchmark prepares a temporary folder with a catalog and pictures, starts
 * a local server on it, and runs the menu against that server until the full-screen pictures have
 * arrived or 60 seconds have passed. The promotion state is static and shared between runs, so it
 * is reset before and after each one. A completed run deletes its folder, which therefore serves a
 * single iteration.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "PromoServer.h"
#include "app/GameRunner.h"
#include "app/Settings.h"
#include "engine/image/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "promo/CallForData.h"
#include "promo/PromoTypes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the remote documents may cost the rendered main menu (1280x720): a
// catalog of 10,000 games (2.9 MB, under the body cap) and pictures of
// 4096 x 4096. Counters: the longest frame once the menu is up (target
// 50 ms) and the resident memory at its highest (target 250 MB).

double residentMegabytes() {
    // The second number in statm is the resident size in pages: 51200 pages of 4096 bytes are 200
    // MB. Where the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

nlohmann::json game(int i, const std::string& icon, const std::string& wide, const std::string& full) {
    const std::string id = "org.example.game" + std::to_string(i);
    // A braced list of key and value pairs becomes a JSON object. The "{base}" in the picture
    // addresses is passed through as plain text.
    return {{"packagename", id},   {"GameName", "Game " + std::to_string(i)},
            {"icon", icon},        {"image", wide},
            {"fullimage", full},   {"linkofgame", "https://store.example.org/details?id=" + id}};
}

// A promo folder of the shipped art and fallback list, with this catalog.
fs::path promoFolder(const std::string& name, const nlohmann::json& catalog) {
    // The process id keeps two runs at the same time apart, and the name separates the benchmarks
    // of one process. What an earlier process with the same id left behind is removed first.
    const fs::path folder = fs::temp_directory_path() / ("promo-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shipped = fs::path(GAME_CONTENT_DIR) / "promo";
    fs::copy(shipped / "images", folder / "images", fs::copy_options::recursive);
    fs::copy_file(shipped / "fallback.json", folder / "fallback.json");
    // The temporary stream closes at the end of the statement, so the catalog is fully written
    // before the server starts.
    std::ofstream(folder / "catalog.json") << catalog.dump(1);
    return folder;
}

void writeHugePicture(const fs::path& file) {
    constexpr int kSide = 4096;
    // 4096 * 4096 * 4 bytes, 64 MB for the uncompressed pixels of one picture.
    std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            // Dividing by 16 maps 0..4095 onto 0..255. Pixel (300, 5) gets red 18, green 0 and
            // blue 297 & 255 = 41.
            p[0] = std::uint8_t(x / 16);
            p[1] = std::uint8_t(y / 16);
            p[2] = std::uint8_t((x ^ y) & 0xff);
            p[3] = 255;
        }
    std::string error;
    engine::writePng(file, rgba, {kSide, kSide}, error);
}

// The main menu, drawn, against a promotion server on `folder`, until every
// full-screen picture is in (or 60 s).
void runMenu(benchmark::State& state, const fs::path& folder) {
    promo_server::ServerOptions options;
    options.content = folder;
    promo_server::PromoServer server(options);
    // An empty string from start() means success.
    if (const std::string error = server.start(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path ca = folder / "ca.pem";
    // Written before the world is made, because the settings name this file as the certificate
    // authority for the https address.
    std::ofstream(ca) << server.caPem();
    // A picture pointer left from an earlier run would end the waiting loop below at once.
    promo::resetPromoRun();

    game::Settings settings;
    settings.headless = true;
    settings.screenshot = folder / "unused.png";
    settings.prefs = folder / "prefs.db";
    settings.catalogBase = server.httpBase();
    settings.fallbackBase = server.httpsBase();
    settings.caFile = ca;
    auto world = game::makeWorld(settings);
    std::string error;
    if (!world || !game::attachRenderer(*world, settings, error)) {
        state.SkipWithError(("no rendered world: " + error).c_str());
        return;
    }
    world->log().capture();
    world->loadScene("MainScene");
    double longest = 0.0;
    // Memory is sampled before the first frame and then after each one, so a peak within a frame
    // can be missed.
    double peak = residentMegabytes();
    int frames = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // The first frames load the scene: not the promotion's work.
    constexpr int kLoadFrames = 3;
    // The static pointer turns non-null when the full-screen pictures are in; the deadline ends
    // the wait if that never happens.
    while (!promo::CallForData::InterstitialAdsCP && Clock::now() < deadline) {
        const auto began = Clock::now();
        world->frame(1.0 / 60.0);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        // The first three frames are counted but not timed; the fourth is the first that can
        // become the longest.
        if (++frames > kLoadFrames) longest = std::max(longest, ms);
        peak = std::max(peak, residentMegabytes());
        // Keeps to about 60 frames per second of real time while the downloads run. A 5 ms frame
        // sleeps for about 11.7 ms, and one longer than 16.7 ms not at all. The sleep is not part
        // of the measured time.
        std::this_thread::sleep_until(began + std::chrono::microseconds(16667));
    }
    // A few seconds with everything on screen.
    for (int i = 0; i < 180; ++i) {
        // These 180 frames run without a pause: three seconds of game time, but less real time if
        // frames are quick.
        const auto began = Clock::now();
        world->frame(1.0 / 60.0);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        peak = std::max(peak, residentMegabytes());
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["peak_resident_MB"] = peak;
    // Counts only the frames of the waiting loop, loading included, not the 180 after it.
    state.counters["frames"] = frames;
    state.counters["games_kept"] =
        promo::CallForData::parseJSON::link ? double(promo::CallForData::parseJSON::link->size()) : 0.0;
    if (!promo::CallForData::InterstitialAdsCP) state.SkipWithError("the pictures did not all arrive in 60 s");
    // The world goes first, since its prefs file lies in the folder deleted below.
    world.reset();
    promo::resetPromoRun();
    fs::remove_all(folder);
}

// All entries share the same three small pictures, so the load comes from the length of the list.
void BM_TenThousandGameCatalog(benchmark::State& state) {
    nlohmann::json catalog = {{"title", "A very long catalog"}, {"games", nlohmann::json::array()}};
    for (int i = 0; i < 10000; ++i)
        catalog["games"].push_back(game(i, "{base}/images/comet_icon.png", "{base}/images/comet_wide.jpg",
                                        "{base}/images/comet_full.jpg"));
    const fs::path folder = promoFolder("catalog", catalog);
    for (auto _ : state) runMenu(state, folder);
}
// More than one iteration would find the folder already deleted by runMenu.
BENCHMARK(BM_TenThousandGameCatalog)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HugePictures(benchmark::State& state) {
    nlohmann::json catalog = {{"title", "Huge pictures"}, {"games", nlohmann::json::array()}};
    for (int i = 0; i < 3; ++i)
        catalog["games"].push_back(game(i, "{base}/images/huge.png", "{base}/images/huge.png", "{base}/images/huge.png"));
    const fs::path folder = promoFolder("huge", catalog);
    // Has to follow promoFolder, which empties the folder and creates the images directory.
    writeHugePicture(folder / "images" / "huge.png");
    for (auto _ : state) runMenu(state, folder);
}
BENCHMARK(BM_HugePictures)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
