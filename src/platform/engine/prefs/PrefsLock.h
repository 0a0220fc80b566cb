#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct PrefsLockAttempt;

// Keeps a second running copy of the game off the same prefs file: each would
// overwrite the other's progress. Held as advisory locks for as long as the
// object lives (the kernel drops them when the process dies): on
// `<file>.lock` beside the file its links lead to, so that any name of it
// meets the same lock, and on the file itself, which a hard link shares.
class PrefsLock {
public:
    enum class Outcome {
        Held,         // this process has the file
        InUse,        // another process has it
        Unavailable,  // the lock file cannot be made; nothing to guard
        NoFile,       // the path is no prefs file, the game will not write it
    };
    static PrefsLockAttempt acquire(const std::filesystem::path& prefsFile);

    PrefsLock(PrefsLock&& other) noexcept;
    PrefsLock& operator=(PrefsLock&& other) noexcept;
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;
    ~PrefsLock();

private:
    PrefsLock(int lockFd, int fileFd) : lockFd_(lockFd), fileFd_(fileFd) {}
    int lockFd_ = -1;
    int fileFd_ = -1;
};

struct PrefsLockAttempt {
    PrefsLock::Outcome outcome;
    std::optional<PrefsLock> lock;  // set when Held
    std::string message;            // for InUse and Unavailable
};

}  // namespace engine
