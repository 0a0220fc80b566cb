// Writes k0, k1, ... (value i) to the store at argv[1] and prints each index on
// stdout once its write has returned. Runs until killed.
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    engine::Log log;
    log.capture();  // an acknowledgement must mean the write succeeded
    auto store = engine::SqlitePrefStore::open(argv[1], log);
    if (dynamic_cast<engine::SqlitePrefStore*>(store.get()) == nullptr) return 3;
    for (int i = 0; i < 100'000'000; ++i) {
        // Appending, not operator+: g++ 12 at -O3 reports a false -Wrestrict there.
        const std::string index = std::to_string(i);
        std::string key = "k";
        key += index;
        store->write(key, i);
        if (log.count(engine::LogLevel::Error) != 0) return 4;
        std::string ack = index;
        ack += '\n';
        if (::write(STDOUT_FILENO, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 5;
    }
    return 0;
}
