#include "engine/prefs/SqlitePrefStore.h"

#include "engine/core/Log.h"
#include "engine/core/MemoryPrefStore.h"

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

void SqliteCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

namespace {

constexpr const char* kSideSuffixes[] = {"-wal", "-shm"};
constexpr const char* kReadOnlyFile = "the file is read-only";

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
    if (c.db) sqlite3_file_control(c.db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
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
    // Which write failed, not only that one did.
    sqlite3_extended_result_codes(c.db.get(), 1);
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(c.db.get(), "main") == 1) {
        c.code = SQLITE_READONLY;
        c.failure = kReadOnlyFile;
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
        // The caller closes it: kept with its log when the file is moved aside.
        c.upsert.reset();
        c.erase.reset();
        return c;
    }
    sqlite3_wal_autocheckpoint(c.db.get(), kPagesBeforeCheckpoint);
    return c;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

bool holdsBytes(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// Whether the file has any table: false with no failure for an empty one.
bool holdsTables(Connection& c) {
    SqliteStatement count;
    if (!prepare(c, "SELECT count(*) FROM sqlite_schema", count)) return false;
    if (sqlite3_step(count.get()) != SQLITE_ROW) {
        c.failure = errorText(c.db.get());
        return false;
    }
    return sqlite3_column_int(count.get(), 0) > 0;
}

// Reads every row of `uri` (a SQLite file name or URI) into `into`.
std::string readRowsOf(const std::string& uri, int flags, SqlitePrefStore::Values& into) {
    Connection c;
    sqlite3* raw = nullptr;
    c.code = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
    c.db.reset(raw);
    if (c.code != SQLITE_OK) return errorText(raw);
    // A file made empty (a first run that could not write) holds nothing yet.
    if (!checkSchema(c, true)) return c.failure;
    if (!holdsTables(c)) return c.failure;
    if (!verify(c) || !readRows(c, into)) return c.failure;
    return "";
}

std::string uriPath(const fs::path& file) {
    // In a URI "?" and "#" end the path and "%" escapes.
    std::string text = "file:";
    for (const char ch : fs::absolute(file).string()) {
        if (ch == '?' || ch == '#' || ch == '%') {
            constexpr char kHex[] = "0123456789abcdef";
            text += '%';
            text += kHex[(static_cast<unsigned char>(ch) >> 4) & 0xf];
            text += kHex[static_cast<unsigned char>(ch) & 0xf];
        } else {
            text += ch;
        }
    }
    return text;
}

// Saves that a killed run left in the -wal are only read by a connection
// that may write the log's index: a private copy of the file and its log,
// in the temporary folder, read and removed.
std::string readThroughACopy(const fs::path& file, SqlitePrefStore::Values& into) {
    std::string pattern = (fs::temp_directory_path() / "prefs-read-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string("cannot make a folder to read it in: ") + std::strerror(errno);
    const fs::path folder = pattern;
    std::error_code ec;
    const fs::path copy = folder / "prefs.db";
    fs::copy_file(file, copy, ec);
    if (!ec) fs::copy_file(withSuffix(file, "-wal"), withSuffix(copy, "-wal"), ec);
    std::string why = ec ? "cannot copy it to read it: " + ec.message()
                         : readRowsOf(copy.string(), SQLITE_OPEN_READWRITE, into);
    fs::remove_all(folder, ec);
    return why;
}

// Every value of a file that this run may only read. Nothing is written
// beside it: a side file made here (with the file's read-only mode) would
// keep the next run from writing too. The file alone is read as immutable,
// without locks or an index; a log with saves in it through a copy.
std::string readEverything(const fs::path& file, MemoryPrefStore& into, std::string& caveat) {
    SqlitePrefStore::Values values;
    std::string why;
    if (holdsBytes(withSuffix(file, "-wal"))) {
        why = readThroughACopy(file, values);
        if (!why.empty()) {
            caveat = " (the last saves, in its -wal, are not shown: " + why + ")";
            values.clear();
        }
    }
    if (!holdsBytes(withSuffix(file, "-wal")) || !why.empty())
        why = readRowsOf(uriPath(file) + "?mode=ro&immutable=1", SQLITE_OPEN_READONLY, values);
    if (!why.empty()) return why;
    // Values that are not 32-bit integers read as absent, as in a writable file.
    for (const auto& [key, value] : values)
        if (value) into.write(key, *value);
    return "";
}

// A write the disk refused (no room, a size limit) says nothing of the file.
bool refusedWrite(int code) {
    switch (code) {
        case SQLITE_IOERR_WRITE:
        case SQLITE_IOERR_FSYNC:
        case SQLITE_IOERR_DIR_FSYNC:
        case SQLITE_IOERR_TRUNCATE:
            return true;
        default:
            return false;
    }
}

// Faults of where the file lives, not of the file: what it holds can still be read.
bool readableDespite(int code) {
    if (refusedWrite(code)) return true;
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

// A locked, full or read-only database is healthy; moving it aside would hide
// the player's progress for no reason.
bool blamesTheFile(int code) {
    if (refusedWrite(code)) return false;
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
    const bool exists = occupied(file);
    if (exists && readableDespite(first.code)) {
        first.db.reset();
        auto snapshot = std::make_unique<MemoryPrefStore>();
        std::string caveat;
        if (const std::string why = readEverything(file, *snapshot, caveat); !why.empty())
            return fallback(problem + "; cannot read it either: " + why);
        const std::string cause =
            first.failure == kReadOnlyFile ? "is read-only" : "cannot be written (" + first.failure + ")";
        log.warning(where + cause + ": progress is read from it, but nothing will be saved" + caveat);
        return snapshot;
    }
    // Only a regular file may be moved aside: never a link, a directory, a
    // pipe or a device that happens to stand there.
    if (!isRegularFile(file) || !blamesTheFile(first.code)) return fallback(problem);
    closeForMoving(first);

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
    // Never narrowed into a made-up int; said once per key, not on every read.
    if (!found->second) {
        if (reported_.insert(std::string(key)).second)
            log_.warning("Prefs: [" + file_.string() + "] " + quoted(key) +
                         " does not hold a 32-bit integer; using the default");
        return defaultValue;
    }
    return *found->second;
}

bool SqlitePrefStore::upsert(std::string_view key, int value) {
    sqlite3_stmt* statement = upsert_.get();
    StatementUse use(statement);
    return bindKey(statement, key) == SQLITE_OK && sqlite3_bind_int(statement, 2, value) == SQLITE_OK &&
           sqlite3_step(statement) == SQLITE_DONE;
}

void SqlitePrefStore::remember(std::string_view key, int value) {
    const auto found = values_.find(key);
    if (found != values_.end())
        found->second = value;
    else
        values_.emplace(key, value);
}

void SqlitePrefStore::write(std::string_view key, int value) {
    const auto found = values_.find(key);
    // Already in the file, and durable since the write that put it there.
    if (found != values_.end() && found->second == value) return;
    // Outside an explicit transaction each statement commits on its own.
    if (!upsert(key, value)) {
        fail("cannot write " + quoted(key));
        return;
    }
    remember(key, value);
}

void SqlitePrefStore::writeTogether(std::initializer_list<PrefWrite> writes) {
    // One commit: the log gets every page of it or none.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot start saving " + std::to_string(writes.size()) + " values together");
        return;
    }
    for (const PrefWrite& w : writes) {
        if (!upsert(w.key, w.value)) {
            fail("cannot write " + quoted(w.key) + " (nothing of this save is kept)");
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
    }
    if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot save " + std::to_string(writes.size()) + " values together");
        // A failed COMMIT may leave the transaction open.
        if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    for (const PrefWrite& w : writes) remember(w.key, w.value);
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
