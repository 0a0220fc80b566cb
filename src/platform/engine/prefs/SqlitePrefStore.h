#pragma once

#include "engine/core/PrefStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

// Why a path of this type is never opened or moved aside as a prefs file;
// empty for a regular file or nothing.
std::string prefsFileTypeProblem(std::filesystem::file_type type);

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Preferences kept in a SQLite file; every write is durable when it returns.
// The store holds the file exclusively while it is open, so that reads come
// from a copy in memory and a write costs one commit of one page. Not
// thread-safe. `log` must outlive the store.
class SqlitePrefStore final : public PrefStore {
    struct Passkey {};

public:
    // Never fails. A corrupt or unopenable regular file (also one whose tables
    // are not ours) is moved aside to `<file>.corrupt-<N>` (with its -wal/-shm)
    // and a new empty store is made in its place. A read-only file is read
    // into a MemoryPrefStore with a warning. Anything else at the path (a
    // directory, link to a non-file, pipe, device) is left alone, and like any
    // other unusable location gives an empty MemoryPrefStore. Each case logs
    // one line.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, Log& log);

    // Every row by key; nullopt for a value that is not a 32-bit integer.
    using Values = std::map<std::string, std::optional<int>, std::less<>>;

    SqlitePrefStore(Passkey, std::filesystem::path file, Log& log, SqliteHandle db, SqliteStatement upsert,
                    SqliteStatement erase, Values values);
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;
    ~SqlitePrefStore() override;

    int read(std::string_view key, int defaultValue) const override;
    void write(std::string_view key, int value) override;
    void writeTogether(std::initializer_list<PrefWrite> writes) override;
    void eraseAll() override;

private:
    void fail(std::string_view what) const;
    bool upsert(std::string_view key, int value);
    void remember(std::string_view key, int value);

    std::filesystem::path file_;
    Log& log_;
    // Declared before the statements so that they are finalized before it closes.
    SqliteHandle db_;
    SqliteStatement upsert_;
    SqliteStatement erase_;
    // What the file holds: changed only once a commit has succeeded.
    Values values_;
    // Keys whose stored value is not an int and has been reported once.
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
