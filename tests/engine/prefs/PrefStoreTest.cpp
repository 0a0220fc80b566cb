/*
 * Checks the stores that keep integer preferences by key, in memory or in an SQLite file, as well
 * as the lock and the default path that go with the file. A typed suite runs one contract on both
 * stores, while the later tests damage, block or fill up the file and then look at the values, the
 * log and the folder. Opening falls back to a memory store when the file cannot be used, so tests
 * check the type of store they got. An SQLite store has its file to itself, which is why the tests
 * close one before opening the next. Child processes take the kills, limits and lost privileges.
 */
#include "engine/core/Log.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/prefs/PrefsLock.h"
#include "engine/prefs/PrefsPath.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Handed to posix_spawn() so that the writer process runs with the same environment as the tests.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::MemoryPrefStore;
using engine::PrefStore;
using engine::SqlitePrefStore;

// Owns a fresh folder and deletes it with its content at the end. When the folder cannot be made
// the path stays empty, which the fixtures check before using it.
class TempDir {
public:
    TempDir() {
        // mkdtemp() replaces the six X characters in the buffer itself, so it needs a writable
        // string and not a path.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Appends rather than using operator+, on which g++ 12 at -O3 reports a false -Wrestrict.
std::string numbered(std::string_view prefix, long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// A file that does not exist reads as an empty string, which lets tests compare a -wal that may be
// absent without asking first.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// are there for the next reader.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The += of a path adds no separator, unlike /=, so "prefs.db" with "-wal" gives "prefs.db-wal"
// beside the file.
fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

std::string dump(const Log& log) {
    std::string text;
    for (const auto& line : log.captured()) text += "\n  " + line.text;
    return text;
}

// Runs SQL on the file through a second connection, behind the store's back.
void execRaw(const fs::path& file, const char* sql) {
    // A failed ASSERT leaves only this function and the calling test goes on. The handle takes
    // over the connection and closes it on return, which releases the file for the next store.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    engine::SqliteHandle db(raw);
    ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
}

// Gives the same bytes on each run, so a copy can be compared exactly. With seed 'a' they are 97,
// 104, 111 and so on, wrapping within a char, and another seed gives different content.
std::string garbage(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7));
    return bytes;
}

// ---- The contract, for every implementation -------------------------------

struct MemoryKind {
    static std::unique_ptr<PrefStore> make(const fs::path&, Log&) { return std::make_unique<MemoryPrefStore>(); }
};
// open() can hand back a memory store when the file is unusable, so callers that need the real one
// must check its type.
struct SqliteKind {
    static std::unique_ptr<PrefStore> make(const fs::path& file, Log& log) { return SqlitePrefStore::open(file, log); }
};

struct KindName {
    template <typename Kind>
    static std::string GetName(int) {
        return std::is_same_v<Kind, MemoryKind> ? "Memory" : "Sqlite";
    }
};

// Members are destroyed in reverse order, so the store closes while its log and folder still
// exist. Moving store above them would break that.
template <typename Kind>
class PrefStoreContract : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        log.capture();
        store = Kind::make(dir.path() / "prefs.db", log);
        ASSERT_NE(store, nullptr);
        // Without this check a failed open would go unnoticed here, since the memory store in its
        // place meets the same contract.
        if constexpr (std::is_same_v<Kind, SqliteKind>) {
            ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr) << dump(log);
        }
    }
    // Runs before the store member is destroyed, so messages logged while closing are not counted.
    void TearDown() override { EXPECT_EQ(log.captured().size(), 0u) << dump(log); }

    TempDir dir;
    Log log;
    std::unique_ptr<PrefStore> store;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(PrefStoreContract, StoreKinds, KindName);

TYPED_TEST(PrefStoreContract, AbsentKeyReadsTheCallersDefault) {
    // Another key is present, so the reads below miss in a store that is not empty. Two different
    // defaults show that the first answer is not remembered for the key.
    this->store->write("Other", 1);
    EXPECT_EQ(this->store->read("Missing", 7), 7);
    EXPECT_EQ(this->store->read("Missing", -3), -3);
}

TYPED_TEST(PrefStoreContract, WriteReadsBackAndOverwriteReplaces) {
    PrefStore& store = *this->store;
    store.write("Coins", 5);
    EXPECT_EQ(store.read("Coins", 0), 5);
    // A second default that differs from the first shows that the value comes from the store.
    EXPECT_EQ(store.read("Coins", 99), 5);
    store.write("Coins", 9);
    store.write("Gems", 1);
    EXPECT_EQ(store.read("Coins", 0), 9);
    EXPECT_EQ(store.read("Gems", 0), 1);
}

TYPED_TEST(PrefStoreContract, HoldsTheWholeIntRange) {
    const int values[] = {0, 1, -1, -123456, INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1};
    for (std::size_t i = 0; i < std::size(values); ++i) this->store->write(numbered("v", i), values[i]);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // The complement of a value always differs from it, so a lost value cannot pass as the
        // default: 0 is read with default -1, and INT_MIN with INT_MAX.
        EXPECT_EQ(this->store->read(numbered("v", i), ~values[i]), values[i]) << values[i];
    }
}

TYPED_TEST(PrefStoreContract, KeysMatchExactly) {
    std::vector<std::string> keys;
    for (int level = 1; level <= 12; ++level) keys.push_back(numbered("Level", level));
    // Each key would meet a neighbour under a looser match: "level1" and "Level1" if case were
    // ignored, "nul" and the nine bytes of "nul\0after" if a key ended at its zero byte. The
    // literal before "de" is split because d and e would otherwise be read as further hex digits.
    const std::string odd[] = {"level1", "it's", "say \"hi\"", "a;b", "x'); DROP TABLE prefs; --",
                               "%_*?", " spaced ", "\xc3\xbcnic\xc3\xb8" "de", std::string("nul\0after", 9), "nul"};
    keys.insert(keys.end(), std::begin(odd), std::end(odd));

    // The values 1, 11, 21 and so on are all different, so two keys sharing one entry would be
    // noticed, and none of them equals the default -1.
    for (std::size_t i = 0; i < keys.size(); ++i) this->store->write(keys[i], static_cast<int>(i) * 10 + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(this->store->read(keys[i], -1), static_cast<int>(i) * 10 + 1) << keys[i];
    }

    // A default-constructed view has no data pointer but is still the key "".
    EXPECT_EQ(this->store->read(std::string_view{}, -1), -1);
    this->store->write(std::string_view{}, 42);
    EXPECT_EQ(this->store->read(std::string(), -1), 42);
}

TYPED_TEST(PrefStoreContract, EraseAllRestoresDefaults) {
    PrefStore& store = *this->store;
    store.write("Coins", 5);
    store.write("Level3", 1);
    store.eraseAll();
    EXPECT_EQ(store.read("Coins", -1), -1);
    EXPECT_EQ(store.read("Level3", -2), -2);
    // The store has to stay usable after erasing, with the same key free to be written again.
    store.write("Coins", 6);
    EXPECT_EQ(store.read("Coins", -1), 6);
}

// ---- The SQLite file ------------------------------------------------------

class SqlitePrefFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        log.capture();
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. After a failure the
    // test goes on with the store it got.
    std::unique_ptr<PrefStore> openFile(const fs::path& path) {
        auto store = SqlitePrefStore::open(path, log);
        EXPECT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr) << dump(log);
        return store;
    }

    TempDir dir;
    // Built from dir, so dir has to stay declared above it.
    fs::path file = dir.path() / "prefs.db";
    Log log;
};

TEST_F(SqlitePrefFile, ValuesSurviveReopen) {
    // None of the three folders exists yet, so opening has to create them.
    const fs::path nested = dir.path() / "made" / "for" / "us" / "prefs.db";
    {
        auto store = openFile(nested);
        store->write("Level3", 30);
        store->write("Coins", 1);
        store->write("Coins", 2);
    }
    {
        auto store = openFile(nested);
        EXPECT_EQ(store->read("Level3", -1), 30);
        EXPECT_EQ(store->read("Coins", -1), 2);
        // The write after the erase has to come out after it on disk too: the next opening must
        // find "After" but not "Coins".
        store->eraseAll();
        store->write("After", 1);
    }
    auto store = openFile(nested);
    EXPECT_EQ(store->read("Coins", -1), -1);
    EXPECT_EQ(store->read("After", -1), 1);
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

// Files made before the store's settings (4 KB pages, a rollback journal)
// open with their values and take new writes.
TEST_F(SqlitePrefFile, AFileMadeWithOtherSettingsOpensWithItsValues) {
    execRaw(file, "PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                  "INSERT INTO prefs VALUES('Score', 2885), ('Level1', 1)");
    {
        auto store = openFile(file);
        EXPECT_EQ(store->read("Score", -1), 2885);
        EXPECT_EQ(store->read("Level1", -1), 1);
        store->write("Score", 3285);
    }
    // The store is a temporary that closes at the end of the statement, and the one in the block
    // above is closed as well, so 3285 was read back from the file.
    EXPECT_EQ(openFile(file)->read("Score", -1), 3285);
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

// The defaults describe a writer that never started: nothing acknowledged, and a status that does
// not count as killed, so the tests fail on their first check.
struct WriterRun {
    long lastAcked = -1;
    int status = 0;
    bool inOrder = true;
};

// Runs the kill writer with `args` and reads its acknowledgements until it
// ends; past `killAfter` (when set) it is killed from here.
WriterRun runKillWriter(std::vector<std::string> args, long killAfter) {
    WriterRun run;
    int fds[2];
    // With O_CLOEXEC the writer does not inherit the two pipe ends themselves. The copy that dup2
    // makes as its standard output does not carry the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    args.insert(args.begin(), PREFS_KILL_WRITER);
    // argv points into the strings of args, so args must not change from here until the spawn. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Our own write end has to be closed next, in success and failure alike. While it stayed open,
    // read() would never report the end of the pipe.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return run;
    }
    // Every index read here was printed after its write returned;
    // acknowledgements already in the pipe at the kill still count.
    bool killed = false;
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // A read interrupted by a signal is tried again. Zero bytes mean that the writer has ended
        // and the pipe is drained.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read can hold several lines or part of one: "12\n13\n1" gives 12 and 13, and the "1"
        // waits in pending for the rest of its number.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const long index = std::stol(pending.substr(0, end));
            // lastAcked starts at -1, so the first index has to be 0. A gap or a repeat clears
            // inOrder for good.
            run.inOrder = run.inOrder && index == run.lastAcked + 1;
            run.lastAcked = index;
        }
        // The signal is sent once, and the loop then goes on reading up to the end of the pipe. A
        // negative killAfter means that the writer is left to end by itself.
        if (killAfter >= 0 && !killed && run.lastAcked >= killAfter) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    ::waitpid(pid, &run.status, 0);
    return run;
}

bool killedBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

TEST_F(SqlitePrefFile, AcknowledgedWritesSurviveKill) {
    constexpr long kKillAfter = 200;
    const WriterRun run = runKillWriter({file.string()}, kKillAfter);
    // If the writer had ended by itself, the file would have been closed in the normal way and the
    // test would show nothing about a kill.
    ASSERT_TRUE(killedBySigkill(run.status)) << "writer exited on its own, status " << run.status;
    ASSERT_GE(run.lastAcked, kKillAfter);
    EXPECT_TRUE(run.inOrder);

    auto store = openFile(file);
    long firstLost = -1;
    for (long i = 0; i <= run.lastAcked && firstLost < 0; ++i) {
        // Key "k" followed by i holds the number i, so a missing value reads as -1 and a mixed-up
        // one as another number. The loop stops at the first loss.
        if (store->read(numbered("k", i), -1) != i) firstLost = i;
    }
    EXPECT_EQ(firstLost, -1) << "of " << run.lastAcked + 1 << " acknowledged writes";
    // The write in flight at the kill is either whole or absent.
    const int inFlight = store->read(numbered("k", run.lastAcked + 1), -1);
    EXPECT_TRUE(inFlight == -1 || inFlight == run.lastAcked + 1) << inFlight;
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

// A save of two values killed before each of the file writes it takes, one
// kill per run: the file holds both values of the save or neither, and every
// acknowledged save.
TEST_F(SqlitePrefFile, ValuesSavedTogetherSurviveAKillBetweenTheirWritesTogether) {
    for (long killAt = 1; killAt <= 8; ++killAt) {
        SCOPED_TRACE("killed before write " + std::to_string(killAt));
        // The three files belong together: a -wal or -shm left from the run before must not meet a
        // new database. Removing one that is absent is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(withSuffix(file, suffix));
        const WriterRun run = runKillWriter({file.string(), "together", std::to_string(killAt)}, -1);
        ASSERT_TRUE(killedBySigkill(run.status)) << "status " << run.status;
        auto store = openFile(file);
        const int owned = store->read("Owned", -1);
        // Each save stores a number in "Owned" and its negative in "Coins". The defaults -1 and 1
        // fit the same rule, so a kill before the first save passes as well, while half a save
        // does not.
        EXPECT_EQ(store->read("Coins", 1), -owned) << "Owned " << owned;
        EXPECT_GE(owned, run.lastAcked);
        // One save beyond the last acknowledged one may be in the file, since the kill can fall
        // between the commit and its acknowledgement.
        EXPECT_LE(owned, run.lastAcked + 1);
    }
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

TEST_F(SqlitePrefFile, ValuesThatAreNotInt32ReadAsTheDefault) {
    // Creates the table and closes at once, so that the second connection can write to the file.
    openFile(file)->write("Fine", 1);
    // Cutting the first number, 2 to the power of 40, to 32 bits would give a believable 0, and
    // the second, one below INT_MIN, would wrap to INT_MAX. The INTEGER column still keeps 'abc'
    // as text and 1.5 as a real number.
    execRaw(file, "INSERT INTO prefs VALUES('Huge', 1099511627776), ('Low', -2147483649), "
                  "('Text', 'abc'), ('Real', 1.5)");
    auto store = openFile(file);
    for (const char* key : {"Huge", "Low", "Text", "Real"}) EXPECT_EQ(store->read(key, 7), 7) << key;
    EXPECT_EQ(store->read("Fine", 7), 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 4) << dump(log);
    // Said once per key, not on every read: a mission reads "Score" often.
    for (int i = 0; i < 50; ++i) store->read("Huge", 7);
    EXPECT_EQ(log.count(LogLevel::Warning), 4) << dump(log);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << dump(log);
}

// Runs `body` in a child process; its exit status is the result.
int runInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // The locals of body are destroyed when it returns, so its stores close. _exit() then skips
    // exit handlers and does not flush output buffers copied from the parent.
    if (pid == 0) ::_exit(body());
    int status = 0;
    // Gives -1 when the fork or the wait failed or a signal ended the child, a number that no exit
    // status (0 to 255) can take.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The disk refuses the writes after opening (here: a file size limit the log
// has reached). Each failure is one error, a refused write changes nothing,
// and once the disk takes writes again the same write goes through.
TEST_F(SqlitePrefFile, RefusedWritesLogOneErrorEachAndLoseNothing) {
    // The size limit and the ignored signal apply to the whole process, so they are set in a child
    // and end with it.
    const int result = runInChild([&] {
        Log childLog;
        childLog.capture();
        auto store = SqlitePrefStore::open(file, childLog);
        if (dynamic_cast<SqlitePrefStore*>(store.get()) == nullptr) return 1;
        store->write("Coins", 5);
        // By default SIGXFSZ ends the process when a write goes past the limit. Ignored, it lets
        // the write fail with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        // Only the soft limit is lowered. The hard one stays as it was, so the process may raise
        // the limit again without special rights.
        rlimit full = unlimited;
        // With the limit at the log's present size, a write that would make the log longer is
        // refused.
        full.rlim_cur = fs::file_size(withSuffix(file, "-wal"));
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return 2;

        store->write("Coins", 6);
        store->eraseAll();
        if (childLog.count(LogLevel::Error) != 2 || childLog.captured().size() != 2 ||
            !childLog.contains("Prefs: [" + file.string() + "] cannot write 'Coins'") ||
            !childLog.contains("Prefs: [" + file.string() + "] cannot erase all"))
            return 3;
        // Reads come from memory, so this checks that the refused write and the refused erase did
        // not change the values held there either.
        if (store->read("Coins", -1) != 5) return 4;

        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        store->write("Coins", 6);
        // Still two messages: the retry that went through adds none.
        return store->read("Coins", -1) == 6 && childLog.captured().size() == 2 ? 0 : 5;
    });
    EXPECT_EQ(result, 0) << "1: not opened, 2: no limit, 3: not one error each, 4: a refused write changed a value, "
                            "5: the retry failed";
    EXPECT_EQ(openFile(file)->read("Coins", -1), 6) << "the retry must reach the file";
}

// The values are read from memory, so nobody else may change the file while
// a store has it, whether or not it has written yet.
TEST_F(SqlitePrefFile, NobodyElseCanUseTheFileWhileAStoreHasIt) {
    // This store writes and closes. The next one only reads, which shows that the file is held
    // from opening on and not from the first write.
    openFile(file)->write("Coins", 5);
    auto store = openFile(file);
    EXPECT_EQ(store->read("Coins", -1), 5);
    sqlite3* raw = nullptr;
    // sqlite3_open() succeeds even now because SQLite does not touch the file until the first
    // statement, so the refusal shows up in the calls below.
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    engine::SqliteHandle other(raw);
    EXPECT_EQ(sqlite3_exec(other.get(), "SELECT value FROM prefs", nullptr, nullptr, nullptr), SQLITE_BUSY);
    EXPECT_EQ(sqlite3_exec(other.get(), "UPDATE prefs SET value = 6", nullptr, nullptr, nullptr), SQLITE_BUSY);

    store.reset();
    EXPECT_EQ(sqlite3_exec(other.get(), "UPDATE prefs SET value = 6", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other.get());
    // The second connection is closed first, so that the next store can have the file to itself.
    other.reset();
    EXPECT_EQ(openFile(file)->read("Coins", -1), 6);
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

// A checkpoint copies the log into the file with two fsyncs, milliseconds
// that must not land in a frame of play: the file itself is left alone by
// far more writes than a session makes, and gets them at close.
TEST_F(SqlitePrefFile, WritesLeaveTheFileItselfAloneUntilClose) {
    constexpr int kWrites = 1500;  // past SQLite's own checkpoint after 1000 pages
    auto store = openFile(file);
    store->write("Coins", 0);
    // Taken after the first write, so whatever opening and a first save do to the file is already
    // in it.
    const std::string before = readFile(file);
    for (int i = 1; i <= kWrites; ++i) store->write("Coins", i);
    EXPECT_EQ(readFile(file), before);
    store.reset();
    // Closing moves the values from the log into the file and removes the log, and the reopened
    // store then has to find the last of them.
    EXPECT_NE(readFile(file), before);
    EXPECT_FALSE(fs::exists(withSuffix(file, "-wal")));
    EXPECT_EQ(openFile(file)->read("Coins", -1), kWrites);
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

TEST_F(SqlitePrefFile, UnusableLocationFallsBackToMemory) {
    // A plain file stands where the folder should be, so the folder cannot be made whatever rights
    // the tests run with.
    const fs::path blocker = dir.path() / "blocker";
    writeFile(blocker, "not a directory");
    const fs::path inside = blocker / "prefs.db";

    auto store = SqlitePrefStore::open(inside, log);
    ASSERT_NE(dynamic_cast<MemoryPrefStore*>(store.get()), nullptr);
    ASSERT_EQ(log.captured().size(), 1u) << dump(log);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("Prefs: [" + inside.string() + "]")) << dump(log);
    store->write("Coins", 3);
    EXPECT_EQ(store->read("Coins", -1), 3);
    // The failed attempt must not have replaced the file that was in the way.
    EXPECT_EQ(readFile(blocker), "not a directory");
}

TEST_F(SqlitePrefFile, RepeatedDamageKeepsEveryEarlierCopy) {
    const std::string first = garbage(3000, 'a');
    const std::string second = garbage(3000, 'q');
    writeFile(file, first);
    // Opening moves the damage aside and puts a new database in its place, and the reset closes
    // that one so the file can be damaged again.
    openFile(file).reset();
    writeFile(file, second);
    openFile(file).reset();

    EXPECT_EQ(log.count(LogLevel::Error), 2) << dump(log);
    // The number counts up, so the second copy does not overwrite the first.
    EXPECT_EQ(readFile(withSuffix(file, ".corrupt-1")), first);
    EXPECT_EQ(readFile(withSuffix(file, ".corrupt-2")), second);
}

// ---- Recovery from a damaged file -----------------------------------------

struct Damage {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing. Each
    // one gets a path where no file exists yet.
    void (*apply)(const fs::path& file);
};

// A healthy file of many pages, closed cleanly.
void fillRealStore(const fs::path& file) {
    Log quiet;
    quiet.capture();
    auto store = SqlitePrefStore::open(file, quiet);
    for (int i = 0; i < 2000; ++i) store->write(numbered("Level", i), i);
    store->write("Coins", 5);
}

// What was at `path`, so that the moved-aside copy can be compared with it.
std::string snapshot(const fs::path& path) {
    // A missing path gives an empty string. A folder is described by the names and contents of its
    // files.
    if (!fs::is_directory(path)) return readFile(path);
    std::string text = "dir:";
    for (const auto& entry : fs::directory_iterator(path)) {
        text += entry.path().filename().string() + "=" + readFile(entry.path()) + ";";
    }
    return text;
}

// The first number a query on `file` gives.
std::int64_t firstNumber(const fs::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    engine::SqliteHandle db(raw);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr);
    engine::SqliteStatement owned(statement);
    return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
}

const Damage kDamages[] = {
    {"Garbage",
     [](const fs::path& file) {
         writeFile(file, garbage(8192, 'x'));
         // A damaged log lies beside the file in this case only, so it checks that the log moves
         // aside together with its database.
         writeFile(withSuffix(file, "-wal"), garbage(600, 'w'));
     }},
    {"ShortGarbage", [](const fs::path& file) { writeFile(file, "Coins=5\n"); }},
    {"Truncated",
     [](const fs::path& file) {
         fillRealStore(file);
         // Half the size plus 100 bytes is not a page boundary, so the file ends in the middle of
         // a page.
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
    {"ScribbledPage",
     [](const fs::path& file) {
         fillRealStore(file);
         // Opened for reading and writing, because an ofstream on its own would empty the file.
         // The bytes from 40960 to 45055 are then overwritten and the size stays the same.
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
         out.seekp(10 * 4096);
         out << garbage(4096, 's');
     }},
    // Shapes that would lose every write without a word.
    {"ExtraNotNullColumn",
     [](const fs::path& file) {
         // An insert that gives only a key and a value cannot satisfy the NOT NULL column "owner".
         execRaw(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, owner TEXT NOT NULL)");
     }},
    {"TriggerThatDiscardsWrites",
     [](const fs::path& file) {
         fillRealStore(file);
         // RAISE(IGNORE) drops the row while the INSERT still reports success, so the writer would
         // not learn of the loss.
         execRaw(file, "CREATE TRIGGER keep_nothing BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END");
     }},
    {"ForeignTable",
     [](const fs::path& file) { execRaw(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    // Every page sound, but the key index no longer matches the rows: reads
    // and writes of that key would fail long after the file was opened.
    {"IndexOutOfStepWithTheRows",
     [](const fs::path& file) {
         {
             // The inner block closes the store, so the key index is in the file itself before its
             // bytes are edited.
             Log quiet;
             auto store = SqlitePrefStore::open(file, quiet);
             for (const char* key : {"Coins", "Level1", "Score"}) store->write(key, 1);
         }
         const std::int64_t page =
             firstNumber(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'");
         const std::int64_t pageSize = firstNumber(file, "PRAGMA page_size");
         ASSERT_GT(page, 0);
         std::string bytes = readFile(file);
         // SQLite counts pages from 1, so page p begins at (p - 1) * pageSize. Starting there
         // skips copies of "Coins" in earlier pages, and the check below makes sure that the hit
         // lies in the index page. It also fails when nothing was found.
         const std::size_t at = bytes.find("Coins", static_cast<std::size_t>((page - 1) * pageSize));
         ASSERT_LT(at, static_cast<std::size_t>(page * pageSize));
         bytes[at + 4] = 't';  // "Coint": still in order, so the pages look sound
         writeFile(file, bytes);
     }},
};

class SqliteRecovery : public SqlitePrefFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(SqliteRecovery, MovesTheDamageAsideAndStartsEmpty) {
    // apply may use ASSERT, which leaves only the lambda, so the check that before is not empty
    // catches some setups that failed.
    GetParam().apply(file);
    const std::string before = snapshot(file);
    // Both pictures are taken before opening, because opening moves the files away.
    const std::string walBefore = readFile(withSuffix(file, "-wal"));
    const fs::path aside = withSuffix(file, ".corrupt-1");
    ASSERT_FALSE(before.empty());
    {
        auto store = openFile(file);
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(log.captured().size(), 1u) << dump(log);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // The message has to stay on one line even though it carries the cause and the name of the
        // copy.
        EXPECT_EQ(log.captured()[0].text.find('\n'), std::string::npos) << dump(log);
        EXPECT_TRUE(log.contains("Prefs: [" + file.string() + "] cannot open: ")) << dump(log);
        EXPECT_TRUE(log.contains(aside.string())) << dump(log);
        EXPECT_EQ(snapshot(aside), before);
        EXPECT_EQ(readFile(withSuffix(aside, "-wal")), walBefore);
        // Some of the damaged files had held "Coins" with 5, so the default shows that nothing
        // from them was carried over.
        EXPECT_EQ(store->read("Coins", -1), -1);
        store->write("Coins", 77);
    }
    // Drops the one expected error, so the second opening is judged on its own: it must find the
    // replacement file in order and say nothing.
    log.clearCaptured();
    auto store = openFile(file);
    EXPECT_EQ(store->read("Coins", -1), 77);
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

INSTANTIATE_TEST_SUITE_P(Damages, SqliteRecovery, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What stands at the path is not a prefs file --------------------------

struct Occupant {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& dir);
};

// The name of each entry becomes part of the test's name and so must be unique. The second
// argument of make is the folder, for entries that need a target beside the file.
const Occupant kOccupants[] = {
    {"Directory",
     [](const fs::path& file, const fs::path&) {
         fs::create_directory(file);
         writeFile(file / "note.txt", "kept");
     }},
    {"NamedPipe", [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"LinkToADirectory",
     [](const fs::path& file, const fs::path& dir) {
         fs::create_directory(dir / "elsewhere");
         fs::create_directory_symlink(dir / "elsewhere", file);
     }},
    {"LinkThatLeadsNowhere",
     [](const fs::path& file, const fs::path& dir) { fs::create_symlink(dir / "missing.db", file); }},
    {"LinkToADamagedFile",
     [](const fs::path& file, const fs::path& dir) {
         writeFile(dir / "target.db", garbage(4096, 'g'));
         fs::create_symlink(dir / "target.db", file);
     }},
};

// The type and content of what is at `path`, without following a link.
std::string describe(const fs::path& path) {
    std::error_code ec;
    const auto type = fs::symlink_status(path, ec).type();
    if (type == fs::file_type::symlink) return "link:" + fs::read_symlink(path).string();
    // Answered from the type alone, since opening a pipe to read it would block until somebody
    // writes. Links come earlier for a similar reason: snapshot() would follow them.
    if (type == fs::file_type::fifo) return "fifo";
    return snapshot(path);
}

class SqliteNotAFile : public SqlitePrefFile, public ::testing::WithParamInterface<Occupant> {};

TEST_P(SqliteNotAFile, IsLeftAloneAndTheGameRunsInMemory) {
    GetParam().make(file, dir.path());
    const std::string before = describe(file);
    // The number of entries shows whatever else might be left behind: a lock file, a copy, or a
    // new "missing.db" made through the link that leads nowhere.
    const std::size_t entriesBefore = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());

    auto store = SqlitePrefStore::open(file, log);
    ASSERT_NE(dynamic_cast<MemoryPrefStore*>(store.get()), nullptr) << dump(log);
    ASSERT_EQ(log.count(LogLevel::Error), 1) << dump(log);
    EXPECT_TRUE(log.contains("Prefs: [" + file.string() + "] ")) << dump(log);
    EXPECT_TRUE(log.contains("progress will not be saved")) << dump(log);
    store->write("Coins", 3);
    EXPECT_EQ(store->read("Coins", -1), 3);

    // Links are left out because the lock follows them to the file they name, as the tests of the
    // lock further down show.
    if (fs::symlink_status(file).type() != fs::file_type::symlink) {
        // Nothing is made beside it either ("/dev/null.lock").
        EXPECT_EQ(engine::PrefsLock::acquire(file).outcome, engine::PrefsLock::Outcome::NoFile);
    }
    EXPECT_EQ(describe(file), before);
    // The status is read without following links, so a dangling link that had been moved aside
    // would count as existing too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(withSuffix(file, ".corrupt-1")))) << "nothing is moved aside";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Occupants, SqliteNotAFile, ::testing::ValuesIn(kOccupants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsFileType, OnlyARegularFileOrNothingMayBeUsed) {
    // Devices are checked on the type alone: no test touches a real one.
    struct Case {
        fs::file_type type;
        bool usable;
    };
    const Case cases[] = {
        {fs::file_type::not_found, true}, {fs::file_type::regular, true},  {fs::file_type::character, false},
        {fs::file_type::block, false},    {fs::file_type::fifo, false},    {fs::file_type::socket, false},
        {fs::file_type::directory, false}, {fs::file_type::unknown, false},
    };
    for (const Case& c : cases) {
        // An empty text means that there is no objection. A path where nothing stands is usable,
        // because the store can create the file there.
        EXPECT_EQ(engine::prefsFileTypeProblem(c.type).empty(), c.usable) << static_cast<int>(c.type);
    }
    EXPECT_EQ(engine::prefsFileTypeProblem(fs::file_type::character), "is a character device, not a prefs file");
}

TEST_F(SqlitePrefFile, ALinkToAHealthyFileIsOpenedThroughIt) {
    // The new value is read back under the real name, so the test would fail if the link had been
    // replaced by a file of its own.
    const fs::path real = dir.path() / "real.db";
    openFile(real)->write("Coins", 12);
    fs::create_symlink(real, file);
    auto store = openFile(file);
    EXPECT_EQ(store->read("Coins", -1), 12);
    store->write("Coins", 13);
    store.reset();
    EXPECT_EQ(openFile(real)->read("Coins", -1), 13);
    EXPECT_EQ(log.captured().size(), 0u) << dump(log);
}

TEST_F(SqlitePrefFile, PathsThatNameNoUsableFileSaySoPlainly) {
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "Prefs: [] no file named; using in-memory defaults"},
        {"name too long", dir.path() / std::string(300, 'p'), "cannot check it: File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clearCaptured();
        auto store = SqlitePrefStore::open(c.path, log);
        EXPECT_NE(dynamic_cast<MemoryPrefStore*>(store.get()), nullptr);
        ASSERT_EQ(log.captured().size(), 1u) << dump(log);
        EXPECT_TRUE(log.contains(c.message)) << dump(log);
    }
}

// Runs `body` in a child process without root's right to write any file, so
// that a read-only file is read-only; its exit status is the result.
int runUnprivileged(const std::function<int()>& body) {
    return runInChild([&] {
        constexpr uid_t kNobody = 65534;
        // The group goes first, because after setuid() the process no longer has the right to
        // change it. Exit status 100 keeps this failure apart from the results of body.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 100;
        return body();
    });
}

// Sorted, because a folder is listed in no fixed order and two lists are compared as a whole.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that can be read but not written shows the saved progress, says once
// that nothing will be saved, and leaves nothing beside it that would change
// the next run.
TEST_F(SqlitePrefFile, AFileThatCanOnlyBeReadShowsItsProgressAndTheNextRunIsNormal) {
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The execute bits let the process enter the folder and reach the file. Without the write bits
    // nothing can be created or removed in it.
    const auto readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const struct Case {
        const char* name;
        bool unprivileged;
        bool savesInTheLog;  // a killed run left saves in the -wal
        fs::perms fileMode;
        fs::perms folderMode;
        rlim_t fileSizeLimit;  // RLIM_INFINITY, or a full disk
        const char* cause;
    } cases[] = {
        {"read-only file", true, false, readOnly, fs::perms::all, RLIM_INFINITY, "is read-only"},
        {"read-only folder", true, false, fs::perms::all, readOnlyFolder, RLIM_INFINITY,
         "cannot be written (attempt to write a readonly database)"},
        {"read-only file and folder, saves in the log", true, true, readOnly, readOnlyFolder, RLIM_INFINITY,
         "is read-only"},
        {"full disk", false, false, fs::perms::all, fs::perms::all, 1, "cannot be written (disk I/O error)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(withSuffix(file, suffix));
        {
            // Closing this store normally brings both values into the file itself, so the -wal
            // checked below can only come from the child.
            auto store = openFile(file);
            store->write("Score", 16565);
            store->write("Level1", 1);
        }
        if (c.savesInTheLog) {
            // Leaving through _exit() inside the body skips the store's destructor, so the log is
            // not merged into the file, just as after a kill.
            ASSERT_EQ(runInChild([&] {
                          Log childLog;
                          auto store = SqlitePrefStore::open(file, childLog);
                          store->write("Level19", 1);
                          ::_exit(0);  // the -wal stays with the save in it
                          // Not reached. It gives the lambda the int result that runInChild() asks
                          // for.
                          return 0;
                      }),
                      0);
            ASSERT_TRUE(fs::exists(withSuffix(file, "-wal")));
        }
        const bool logged = fs::exists(withSuffix(file, "-wal"));
        if (logged) fs::permissions(withSuffix(file, "-wal"), c.fileMode);
        fs::permissions(file, c.fileMode);
        fs::permissions(dir.path(), c.folderMode);
        // Listed after the setup, so a -wal left on purpose belongs to the expected state.
        const std::vector<std::string> before = filesIn(dir.path());

        const auto body = [&] {
            Log childLog;
            childLog.capture();
            std::signal(SIGXFSZ, SIG_IGN);
            // A limit of one byte refuses any write beyond the first byte of a file, which stands
            // in for a disk without room.
            const rlimit limit{c.fileSizeLimit, RLIM_INFINITY};
            if (c.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 101;
            auto store = SqlitePrefStore::open(file, childLog);
            // What is wanted here is a memory store filled from the file, unlike the empty one
            // given for an unusable location.
            if (dynamic_cast<MemoryPrefStore*>(store.get()) == nullptr) return 1;
            if (store->read("Score", 0) != 16565 || store->read("Level1", 0) != 1) return 2;
            // "Level19" was saved only in the log, so finding it shows that the -wal is read along
            // with the file.
            if (c.savesInTheLog && store->read("Level19", 0) != 1) return 3;
            if (childLog.count(LogLevel::Warning) != 1 || childLog.count(LogLevel::Error) != 0 ||
                !childLog.contains(std::string(c.cause) + ": progress is read from it, but nothing will be saved")) {
                // Expectations that fail in the child would not count in the parent, so the child
                // prints its log and reports through its exit status.
                std::fputs(dump(childLog).c_str(), stderr);
                return 4;
            }
            store->write("Score", 9);  // kept in memory only
            return store->read("Score", 0) == 9 ? 0 : 5;
        };
        // Root ignores permission bits, so the cases that rest on them run as another user. The
        // size limit works for any user.
        const int result = c.unprivileged ? runUnprivileged(body) : runInChild(body);
        EXPECT_EQ(result, 0) << "1: not read into memory, 2/3: values lost, 4: not one warning saying why, "
                                "100/101: cannot drop root or limit the file size";
        if (c.fileSizeLimit == RLIM_INFINITY) {
            EXPECT_EQ(filesIn(dir.path()), before);
        }

        // The rights are given back before the next opening. The removals at the start of the next
        // case and at the end of the test need a folder that can be written too.
        fs::permissions(dir.path(), fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        if (logged) fs::permissions(withSuffix(file, "-wal"), fs::perms::owner_read | fs::perms::owner_write);
        log.clearCaptured();
        auto next = openFile(file);
        // The value is 16565 and not 9, so the write made in memory did not reach the file. The
        // write that follows shows that saving works again without a warning.
        EXPECT_EQ(next->read("Score", -1), 16565);
        next->write("Score", 16600);
        EXPECT_EQ(log.captured().size(), 0u) << dump(log);
    }
}

// ---- One running game per file --------------------------------------------

TEST_F(SqlitePrefFile, ASecondHolderOfTheLockIsTurnedAway) {
    auto first = engine::PrefsLock::acquire(file);
    ASSERT_EQ(first.outcome, engine::PrefsLock::Outcome::Held) << first.message;
    // Both attempts come from one process, so the lock has to keep out a second holder there too,
    // not only another process.
    auto second = engine::PrefsLock::acquire(file);
    EXPECT_EQ(second.outcome, engine::PrefsLock::Outcome::InUse);
    EXPECT_FALSE(second.lock.has_value());
    EXPECT_NE(second.message.find("Prefs: [" + file.string() + "] is in use by another running copy of the game"),
              std::string::npos)
        << second.message;
    // Resetting the optional lock releases the file, and the next attempt succeeds at once.
    first.lock.reset();
    EXPECT_EQ(engine::PrefsLock::acquire(file).outcome, engine::PrefsLock::Outcome::Held);
}

// Another name of the same file meets the same lock: a link to it, a link
// to its folder, a hard link.
TEST_F(SqlitePrefFile, AnyNameOfTheFileIsTurnedAwayLikeItsOwn) {
    // The file has to exist before a hard link to it can be made.
    openFile(file)->write("Score", 1);
    fs::create_symlink(file, dir.path() / "link.db");
    fs::create_directory_symlink(dir.path(), dir.path() / "folder");
    // A hard link is not resolved to another path, so comparing cleaned-up paths would miss it.
    // The lock has to depend on the file itself.
    fs::create_hard_link(file, dir.path() / "hard.db");
    auto held = engine::PrefsLock::acquire(file);
    ASSERT_EQ(held.outcome, engine::PrefsLock::Outcome::Held) << held.message;
    for (const fs::path& other : {dir.path() / "link.db", dir.path() / "folder" / "prefs.db", dir.path() / "hard.db",
                                  dir.path() / "." / "prefs.db"}) {
        SCOPED_TRACE(other.string());
        const auto second = engine::PrefsLock::acquire(other);
        EXPECT_EQ(second.outcome, engine::PrefsLock::Outcome::InUse) << second.message;
    }
    // And the other way round: the first copy came through the hard link.
    held.lock.reset();
    auto viaHardLink = engine::PrefsLock::acquire(dir.path() / "hard.db");
    ASSERT_EQ(viaHardLink.outcome, engine::PrefsLock::Outcome::Held);
    EXPECT_EQ(engine::PrefsLock::acquire(file).outcome, engine::PrefsLock::Outcome::InUse);
}

// ---- Where the file lives -------------------------------------------------

TEST(DefaultPrefsPath, FollowsTheXdgRules) {
    struct Case {
        const char* name;
        // The transparent comparison lets find() take the string_view of the lookup without
        // building a string.
        std::map<std::string, std::string, std::less<>> env;
        fs::path expected;
    };
    // A value that is relative or empty counts as not set, and the next rule applies:
    // XDG_DATA_HOME, then HOME, then a file in the current folder with the game's name in the file
    // name.
    const Case cases[] = {
        {"XdgWins", {{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/p"}}, "/xdg/data/Game/prefs.db"},
        {"HomeWhenXdgUnset", {{"HOME", "/home/p"}}, "/home/p/.local/share/Game/prefs.db"},
        {"RelativeXdgIgnored", {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/Game/prefs.db"},
        {"EmptyXdgIgnored", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/Game/prefs.db"},
        {"RelativeHomeIgnored", {{"HOME", "home/p"}}, "./Game-prefs.db"},
        {"NothingSet", {}, "./Game-prefs.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers from the case's own map, so the real environment has no influence. An unset
        // variable gives no value and an empty one gives an empty string, which lets the cases
        // tell them apart.
        const engine::EnvLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
            const auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(engine::defaultPrefsPath("Game", lookup), c.expected);
    }
}

}  // namespace
