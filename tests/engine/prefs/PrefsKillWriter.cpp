// Writes to the store at argv[1] until killed, printing on stdout each index
// once its write has returned.
//
//     prefs_kill_writer FILE                 k0 = 0, k1 = 1, ...
//     prefs_kill_writer FILE together N      "Owned" = i and "Coins" = -i in one
//                                            writeTogether each, killing itself
//                                            at the N-th file write after the
//                                            first three saves
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// A VFS in front of the default one that kills the process just before its
// N-th write reaches a file: the moment between any two writes of a save.
// SQLite calls it through plain function pointers, hence the file-wide state.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs killingVfs;
sqlite3_io_methods killingMethods;
long writesBeforeKill = -1;

struct ShimFile {
    sqlite3_file base;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<ShimFile*>(f) + 1); }

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_file* inner = real(f);
    const int rc = realVfs->xOpen(realVfs, name, inner, flags, outFlags);
    f->pMethods = inner->pMethods != nullptr ? &killingMethods : nullptr;
    return rc;
}

void installKillingVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    killingVfs = *realVfs;
    killingVfs.zName = "killing";
    killingVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    killingVfs.xOpen = shimOpen;
    sqlite3_io_methods& m = killingMethods;
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), p, n, at);
    };
    m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (writesBeforeKill > 0 && --writesBeforeKill == 0) ::raise(SIGKILL);
        return real(f)->pMethods->xWrite(real(f), p, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
    m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    m.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
    m.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int drop) { return real(f)->pMethods->xShmUnmap(real(f), drop); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), at, n, out);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); };
    sqlite3_vfs_register(&killingVfs, 1);
}

bool acknowledge(int index) {
    std::string ack = std::to_string(index);
    ack += '\n';
    return ::write(STDOUT_FILENO, ack.data(), ack.size()) == static_cast<ssize_t>(ack.size());
}

}  // namespace

int main(int argc, char** argv) {
    const bool together = argc == 4 && std::string(argv[2]) == "together";
    if (argc != 2 && !together) return 2;
    if (together) installKillingVfs();
    engine::Log log;
    log.capture();  // an acknowledgement must mean the write succeeded
    auto store = engine::SqlitePrefStore::open(argv[1], log);
    if (dynamic_cast<engine::SqlitePrefStore*>(store.get()) == nullptr) return 3;
    for (int i = 0; i < 100'000'000; ++i) {
        if (together) {
            if (i == 3) writesBeforeKill = std::atol(argv[3]);
            store->writeTogether({{"Owned", i}, {"Coins", -i}});
        } else {
            // Appending, not operator+: g++ 12 at -O3 reports a false -Wrestrict.
            std::string key = "k";
            key += std::to_string(i);
            store->write(key, i);
        }
        if (log.count(engine::LogLevel::Error) != 0) return 4;
        if (!acknowledge(i)) return 5;
    }
    return 0;
}
