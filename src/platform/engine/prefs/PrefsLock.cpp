/*
 * Takes an exclusive flock on a file beside the prefs file and gives the open descriptor to a
 * move-only object. The lock lasts as long as that descriptor is open, so destroying the object
 * releases it; the lock file itself stays on disk. acquire() does not wait for another holder, and
 * turns each way of failing into an outcome.
 */
#include "engine/prefs/PrefsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

PrefsLockAttempt PrefsLock::acquire(const std::filesystem::path& prefsFile) {
    // Never make "<device>.lock" beside a device, say: the store will not
    // use such a path either, and says so.
    std::error_code status;
    const auto type = std::filesystem::symlink_status(prefsFile, status).type();
    // A missing file is accepted because a first run has none yet. A symbolic link passes without
    // a look at its target.
    const bool usable = type == std::filesystem::file_type::not_found ||
                        type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink;
    if (prefsFile.empty() || !usable) return {Outcome::NoFile, std::nullopt, ""};
    std::filesystem::path lockFile = prefsFile;
    // Appends to the file name, so "prefs.db" gives "prefs.db.lock"; the / operator would give a
    // path below it.
    lockFile += ".lock";
    const std::string where = "Prefs: [" + prefsFile.string() + "] ";
    std::error_code ec;
    // An error here is not reported by itself: if the directory is missing, the open below fails
    // and supplies the message.
    if (const auto parent = lockFile.parent_path(); !parent.empty()) std::filesystem::create_directories(parent, ec);
    // O_NOFOLLOW and O_NONBLOCK: never follow a planted link, never hang on a pipe.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        return {Outcome::Unavailable, std::nullopt,
                where + "cannot make the lock file " + lockFile.string() + ": " + std::strerror(errno)};
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return {Outcome::Held, PrefsLock(fd), ""};
    // Saved first, because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        return {Outcome::InUse, std::nullopt,
                where + "is in use by another running copy of the game; close it first (two copies would "
                        "overwrite each other's progress)"};
    }
    return {Outcome::Unavailable, std::nullopt,
            where + "cannot lock " + lockFile.string() + ": " + std::strerror(error)};
}

// The source is left with -1, so its destructor closes nothing and the lock survives the move out
// of acquire().
PrefsLock::PrefsLock(PrefsLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PrefsLock& PrefsLock::operator=(PrefsLock&& other) noexcept {
    if (this != &other) {
        // Releases the lock held so far; overwriting fd_ without this would leak the descriptor
        // and keep that file locked.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

PrefsLock::~PrefsLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
