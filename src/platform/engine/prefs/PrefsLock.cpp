#include "engine/prefs/PrefsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {

void closeIfOpen(int fd) {
    if (fd >= 0) ::close(fd);
}

// 0 when held, else the errno of the refusal.
int lockExclusively(int fd) {
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

std::string inUse(const std::string& where) {
    return where + "is in use by another running copy of the game; close it first (two copies would "
                   "overwrite each other's progress)";
}

}  // namespace

PrefsLockAttempt PrefsLock::acquire(const std::filesystem::path& prefsFile) {
    // Never make "<device>.lock" beside a device, say: the store will not
    // use such a path either, and says so.
    std::error_code status;
    const auto type = std::filesystem::symlink_status(prefsFile, status).type();
    const bool usable = type == std::filesystem::file_type::not_found ||
                        type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink;
    if (prefsFile.empty() || !usable) return {Outcome::NoFile, std::nullopt, ""};
    const std::string where = "Prefs: [" + prefsFile.string() + "] ";
    std::error_code ec;
    // The file a link leads to; a path not made yet as it will be.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(prefsFile, ec);
    if (ec) resolved = prefsFile;
    std::filesystem::path lockFile = resolved;
    lockFile += ".lock";
    if (const auto parent = lockFile.parent_path(); !parent.empty()) std::filesystem::create_directories(parent, ec);
    // O_NOFOLLOW and O_NONBLOCK: never follow a planted link, never hang on a pipe.
    const int lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (lockFd < 0) {
        return {Outcome::Unavailable, std::nullopt,
                where + "cannot make the lock file " + lockFile.string() + ": " + std::strerror(errno)};
    }
    if (const int error = lockExclusively(lockFd); error != 0) {
        ::close(lockFd);
        if (error == EWOULDBLOCK) return {Outcome::InUse, std::nullopt, inUse(where)};
        return {Outcome::Unavailable, std::nullopt,
                where + "cannot lock " + lockFile.string() + ": " + std::strerror(error)};
    }
    // flock, unlike SQLite's own fcntl locks, belongs to this descriptor
    // alone, so the two never meet. Only a regular file that is there.
    const int fileFd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fileFd >= 0 && lockExclusively(fileFd) == EWOULDBLOCK) {
        ::close(fileFd);
        ::close(lockFd);
        return {Outcome::InUse, std::nullopt, inUse(where)};
    }
    return {Outcome::Held, PrefsLock(lockFd, fileFd), ""};
}

PrefsLock::PrefsLock(PrefsLock&& other) noexcept
    : lockFd_(std::exchange(other.lockFd_, -1)), fileFd_(std::exchange(other.fileFd_, -1)) {}

PrefsLock& PrefsLock::operator=(PrefsLock&& other) noexcept {
    if (this != &other) {
        closeIfOpen(lockFd_);
        closeIfOpen(fileFd_);
        lockFd_ = std::exchange(other.lockFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
    }
    return *this;
}

PrefsLock::~PrefsLock() {
    closeIfOpen(lockFd_);
    closeIfOpen(fileFd_);
}

}  // namespace engine
