#include "engine/prefs/SqlitePrefStore.h"

#include "engine/core/Log.h"
#include "engine/core/MemoryPrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

void SqliteCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

namespace {

constexpr const char* kSideSuffixes[] = {"-wal", "-shm"};

struct Connection {
    SqliteHandle db;
    SqliteStatement upsert;
    SqliteStatement erase;
    SqlitePrefStore::Values values;
    int code = SQLITE_OK;
    std::string failure;  // empty when the connection is usable

    bool ok() const { return failure.empty(); }
};

std::string errorText(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool prepare(Connection& c, const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    c.code = sqlite3_prepare_v3(c.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (c.code != SQLITE_OK) c.failure = errorText(c.db.get());
    return c.code == SQLITE_OK;
}

bool exec(Connection& c, const char* sql) {
    c.code = sqlite3_exec(c.db.get(), sql, nullptr, nullptr, nullptr);
    if (c.code != SQLITE_OK) c.failure = errorText(c.db.get());
    return c.code == SQLITE_OK;
}

// Damage is found now instead of on a later read that would return defaults
// or a write that would be lost. integrity_check, unlike quick_check, also
// holds the key index against the rows; the file is small enough for it.
bool verify(Connection& c) {
    SqliteStatement check;
    if (!prepare(c, "PRAGMA integrity_check", check)) return false;
    c.code = sqlite3_step(check.get());
    if (c.code != SQLITE_ROW) {
        c.failure = errorText(c.db.get());
        return false;
    }
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string verdict = first != nullptr ? first : "";
    if (verdict != "ok") {
        // The report can run to many lines; the log gets one short line.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict.size() > 160) verdict.replace(160, std::string::npos, "...");
        c.code = SQLITE_CORRUPT;
        c.failure = "integrity check failed: " + verdict;
        return false;
    }
    return true;
}

// About 5 MB of log (40 MB in a file made with 4 KB pages): a session
// writes a few pages per mission.
constexpr int kPagesBeforeCheckpoint = 10000;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// The file must hold our table as we make it and nothing else: an extra NOT
// NULL column or a trigger would make every write fail or vanish silently.
// A brand-new file is empty; `emptyIsOurs` accepts that before the table is made.
bool checkSchema(Connection& c, bool emptyIsOurs) {
    SqliteStatement objects;
    if (!prepare(c, "SELECT type, name FROM sqlite_schema ORDER BY type, name", objects)) return false;
    std::string found;
    while ((c.code = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
        found += std::string(type ? type : "") + " " + (name ? name : "") + ";";
    }
    if (c.code != SQLITE_DONE) {
        c.failure = errorText(c.db.get());
        return false;
    }
    SqliteStatement columns;
    if (!prepare(c, "SELECT name, type, \"notnull\", dflt_value IS NULL, pk FROM pragma_table_info('prefs')", columns))
        return false;
    while ((c.code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        found += std::string(name ? name : "") + " " + (type ? type : "") + " " +
                 std::to_string(sqlite3_column_int(columns.get(), 2)) +
                 std::to_string(sqlite3_column_int(columns.get(), 3)) +
                 std::to_string(sqlite3_column_int(columns.get(), 4)) + ";";
    }
    if (c.code != SQLITE_DONE) {
        c.failure = errorText(c.db.get());
        return false;
    }
    constexpr std::string_view kExpected = "index sqlite_autoindex_prefs_1;table prefs;key TEXT 011;value INTEGER 110;";
    if (found != kExpected && !(emptyIsOurs && found.empty())) {
        c.code = SQLITE_CORRUPT;
        c.failure = "the file holds other tables, columns or triggers than a prefs file";
        return false;
    }
    c.code = SQLITE_OK;
    return true;
}

// Every row of the table into `into`; values that are not 32-bit integers
// (other tools may store text, reals or 64-bit numbers) as nullopt.
bool readRows(Connection& c, SqlitePrefStore::Values& into) {
    SqliteStatement rows;
    if (!prepare(c, "SELECT key, value FROM prefs", rows)) return false;
    while ((c.code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::optional<int> value;
        if (sqlite3_column_type(rows.get(), 1) == SQLITE_INTEGER) {
            const sqlite3_int64 stored = sqlite3_column_int64(rows.get(), 1);
            if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max())
                value = static_cast<int>(stored);
        }
        const auto* key = static_cast<const char*>(sqlite3_column_blob(rows.get(), 0));
        const int size = sqlite3_column_bytes(rows.get(), 0);
        into.insert_or_assign(std::string(key ? key : "", static_cast<std::size_t>(size)), value);
    }
    if (c.code != SQLITE_DONE) {
        c.failure = errorText(c.db.get());
        return false;
    }
    c.code = SQLITE_OK;
    return true;
}

// The first commit into an empty log also writes the log's header and
// fsyncs it and its directory. Made here with a commit that changes nothing
// (user_version written back as it is), not in the first save of play.
bool startLog(Connection& c) {
    SqliteStatement version;
    if (!prepare(c, "PRAGMA user_version", version)) return false;
    if ((c.code = sqlite3_step(version.get())) != SQLITE_ROW) {
        c.failure = errorText(c.db.get());
        return false;
    }
    const std::string same = "PRAGMA user_version = " + std::to_string(sqlite3_column_int64(version.get(), 0));
    return exec(c, same.c_str());
}

void closeForMoving(Connection& c) {
    // Closing the last connection deletes the -wal and -shm; keep them for
    // the copy that is moved aside.
    int persist = 1;
    sqlite3_file_control(c.db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Close now so that the file can be moved aside.
    c.upsert.reset();
    c.erase.reset();
    c.db.reset();
}

Connection connect(const fs::path& file) {
    Connection c;
    sqlite3* raw = nullptr;
    c.code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    if (c.code != SQLITE_OK) {
        c.failure = errorText(raw);
        return c;
    }
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(c.db.get(), "main") == 1) {
        c.code = SQLITE_READONLY;
        c.failure = "the file is read-only";
        c.db.reset();
        return c;
    }
    // A copy of the game still closing may hold the file for a moment.
    sqlite3_busy_timeout(c.db.get(), 1000);
    // In WAL mode a commit has been write()n to the -wal file before
    // sqlite3_step returns, so it is in the kernel and survives kill -9 of the
    // process. synchronous=NORMAL leaves the fsync to checkpoints: a score
    // saved in the middle of play must not stall the frame, and only a power
    // loss can cost the last commits (the file stays consistent either way).
    // Exclusive locking, set before the first access: the file is locked
    // from the first read until close, so nobody changes it behind the copy
    // of the values in memory, and WAL keeps its index in the heap instead of
    // a shared-memory file with a lock per transaction.
    // Checkpoints copy the log into the file with fsyncs (milliseconds):
    // one at open (the log a killed run left), then only when the log has
    // grown far beyond what a session writes.
    // A new file gets 512-byte pages: a save commits one page, and a small
    // one costs less to checksum, copy and write; an existing file keeps its
    // pages (page_size only applies before the first write).
    // The shape is checked before anything is written, so that a file moved
    // aside is the file as it was found.
    const bool ready = exec(c, "PRAGMA locking_mode=EXCLUSIVE") && exec(c, "PRAGMA page_size=512") &&
                       checkSchema(c, true) &&
                       exec(c, "PRAGMA journal_mode=WAL") && exec(c, "PRAGMA synchronous=NORMAL") &&
                       exec(c, kCreateTable) && verify(c) && readRows(c, c.values) &&
                       exec(c, "PRAGMA wal_checkpoint(TRUNCATE)") && startLog(c) &&
                       prepare(c,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               c.upsert) &&
                       prepare(c, "DELETE FROM prefs", c.erase);
    if (!ready) {
        closeForMoving(c);
        return c;
    }
    sqlite3_wal_autocheckpoint(c.db.get(), kPagesBeforeCheckpoint);
    return c;
}

// Every value of a file that may only be read, for a run that saves nothing.
// Empty failure text on success.
std::string readEverything(const fs::path& file, MemoryPrefStore& into) {
    Connection c;
    sqlite3* raw = nullptr;
    c.code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    c.db.reset(raw);
    if (c.code != SQLITE_OK) return errorText(raw);
    sqlite3_busy_timeout(c.db.get(), 1000);
    if (!checkSchema(c, false) || !verify(c) || !readRows(c, c.values)) return c.failure;
    // Values that are not 32-bit integers read as absent, as in a writable file.
    for (const auto& [key, value] : c.values)
        if (value) into.write(key, *value);
    return "";
}

// A locked, full or read-only database is healthy; moving it aside would hide
// the player's progress for no reason.
bool blamesTheFile(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_PERM:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::string prefsFileTypeProblem(fs::file_type type) {
    switch (type) {
        case fs::file_type::not_found:
        case fs::file_type::regular: return "";
        case fs::file_type::directory: return "is a directory, not a prefs file";
        case fs::file_type::symlink: return "is a symbolic link";
        case fs::file_type::block: return "is a block device, not a prefs file";
        case fs::file_type::character: return "is a character device, not a prefs file";
        case fs::file_type::fifo: return "is a named pipe, not a prefs file";
        case fs::file_type::socket: return "is a socket, not a prefs file";
        default: return "is not a regular file";
    }
}

namespace {

// Why the game must not open (or ever move) what stands at `file`; empty when
// it is absent or a regular file, also one reached through a symbolic link.
std::string pathProblem(const fs::path& file) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(file, ec);
    if (ec && own.type() != fs::file_type::not_found) return "cannot check it: " + ec.message();
    if (own.type() != fs::file_type::symlink) return prefsFileTypeProblem(own.type());
    const fs::file_status target = fs::status(file, ec);
    if (target.type() == fs::file_type::not_found) return "is a symbolic link that leads nowhere";
    if (ec) return "cannot check where its symbolic link leads: " + ec.message();
    const std::string problem = prefsFileTypeProblem(target.type());
    return problem.empty() ? "" : "leads through a symbolic link to something that " + problem;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

bool occupied(const fs::path& path) {
    std::error_code ec;
    // A missing path reports not_found along with an error; any other error
    // leaves the type unknown, which counts as taken to be safe.
    const fs::file_status status = fs::symlink_status(path, ec);
    return status.type() != fs::file_type::not_found;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Renames `file` and its side files to the first free `.corrupt-<N>` name.
// The side files must go too: a stale -wal left beside the new database would
// be replayed into it.
bool moveAside(const fs::path& file, fs::path& aside, std::string& why) {
    for (int n = 1; n <= 10000; ++n) {
        const fs::path candidate = withSuffix(file, ".corrupt-" + std::to_string(n));
        std::error_code probe;
        const fs::file_status status = fs::symlink_status(candidate, probe);
        if (probe && status.type() != fs::file_type::not_found) {
            why = "cannot move it aside to " + candidate.string() + ": " + probe.message();
            return false;
        }
        bool taken = occupied(candidate);
        for (const char* suffix : kSideSuffixes) taken = taken || occupied(withSuffix(candidate, suffix));
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, candidate, ec);
        if (ec) {
            why = "cannot move it aside: " + ec.message();
            return false;
        }
        for (const char* suffix : kSideSuffixes) {
            const fs::path side = withSuffix(file, suffix);
            if (!occupied(side)) continue;
            fs::rename(side, withSuffix(candidate, suffix), ec);
            if (ec) {
                why = "moved it to " + candidate.string() + " but cannot move " + side.string() + ": " +
                      ec.message();
                return false;
            }
        }
        aside = candidate;
        return true;
    }
    why = "cannot move it aside: too many earlier copies";
    return false;
}

// Resets the statement and drops the borrowed key on every exit path.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int bindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have a null data(), which SQLite would bind as NULL.
    const char* text = key.empty() ? "" : key.data();
    return sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string quoted(std::string_view key) {
    std::string text = "'";
    text += key;
    text += "'";
    return text;
}

}  // namespace

std::unique_ptr<PrefStore> SqlitePrefStore::open(const fs::path& file, Log& log) {
    const std::string where = "Prefs: [" + file.string() + "] ";
    auto fallback = [&](const std::string& why) -> std::unique_ptr<PrefStore> {
        log.error(where + why + "; using in-memory defaults, progress will not be saved");
        return std::make_unique<MemoryPrefStore>();
    };
    auto adopt = [&](Connection& c) -> std::unique_ptr<PrefStore> {
        return std::make_unique<SqlitePrefStore>(Passkey{}, file, log, std::move(c.db), std::move(c.upsert),
                                                 std::move(c.erase), std::move(c.values));
    };

    // SQLite takes "" for a temporary file that vanishes at exit.
    if (file.empty()) return fallback("no file named");
    if (const std::string problem = pathProblem(file); !problem.empty()) return fallback(problem);
    if (const fs::path parent = file.parent_path(); !parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return fallback("cannot create directory " + parent.string() + ": " + ec.message());
    }

    Connection first = connect(file);
    if (first.ok()) return adopt(first);

    const std::string problem = "cannot open: " + first.failure;
    if ((first.code & 0xff) == SQLITE_READONLY) {
        auto snapshot = std::make_unique<MemoryPrefStore>();
        if (const std::string why = readEverything(file, *snapshot); !why.empty())
            return fallback(problem + "; cannot read it either: " + why);
        log.warning(where + "is read-only: progress is read from it, but nothing will be saved");
        return snapshot;
    }
    // Only a regular file may be moved aside: never a link, a directory, a
    // pipe or a device that happens to stand there.
    if (!isRegularFile(file) || !blamesTheFile(first.code)) return fallback(problem);

    fs::path aside;
    std::string why;
    if (!moveAside(file, aside, why)) return fallback(problem + "; " + why);

    Connection fresh = connect(file);
    if (!fresh.ok()) {
        return fallback(problem + "; moved it to " + aside.string() + " but cannot start a new store: " +
                        fresh.failure);
    }
    log.error(where + problem + "; moved it to " + aside.string() + " and started empty");
    return adopt(fresh);
}

SqlitePrefStore::SqlitePrefStore(Passkey, fs::path file, Log& log, SqliteHandle db, SqliteStatement upsert,
                                 SqliteStatement erase, Values values)
    : file_(std::move(file)),
      log_(log),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      erase_(std::move(erase)),
      values_(std::move(values)) {}

SqlitePrefStore::~SqlitePrefStore() = default;

void SqlitePrefStore::fail(std::string_view what) const {
    std::string line = "Prefs: [" + file_.string() + "] ";
    line += what;
    line += ": ";
    line += sqlite3_errmsg(db_.get());
    log_.error(line);
}

int SqlitePrefStore::read(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    // Never narrowed into a made-up int.
    if (!found->second) {
        log_.warning("Prefs: [" + file_.string() + "] " + quoted(key) +
                     " does not hold a 32-bit integer; using the default");
        return defaultValue;
    }
    return *found->second;
}

void SqlitePrefStore::write(std::string_view key, int value) {
    const auto found = values_.find(key);
    // Already in the file, and durable since the write that put it there.
    if (found != values_.end() && found->second == value) return;
    sqlite3_stmt* statement = upsert_.get();
    StatementUse use(statement);
    // Outside an explicit transaction each statement commits on its own.
    if (bindKey(statement, key) != SQLITE_OK || sqlite3_bind_int(statement, 2, value) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_DONE) {
        fail("cannot write " + quoted(key));
        return;
    }
    if (found != values_.end())
        found->second = value;
    else
        values_.emplace(key, value);
}

void SqlitePrefStore::eraseAll() {
    StatementUse use(erase_.get());
    if (sqlite3_step(erase_.get()) != SQLITE_DONE) {
        fail("cannot erase all");
        return;
    }
    values_.clear();
}

}  // namespace engine
