// The prefs store opened on a file of arbitrary bytes: it must come up (on a
// fresh file or in memory), read, write and erase without a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {
namespace fs = std::filesystem;

const fs::path& folder() {
    // Memory-backed when there is one: every write is fsynced.
    static const fuzz::TempFolder dir(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path(),
                                      "fuzz-prefs");
    return dir.path();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only what this input made: the folder is this process's own.
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    const fs::path file = folder() / "prefs.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Log log;
    log.setSink([](const engine::LogLine&) {});
    auto store = engine::SqlitePrefStore::open(file, log);
    if (!store) std::abort();
    const int coins = store->read("Score", 0);
    store->write("Score", coins);
    if (store->read("Score", -1) != coins) std::abort();  // a write that reads back wrong is lost progress
    store->eraseAll();
    if (store->read("Score", -1) != -1) std::abort();
    return 0;
}
