/*
 * Validates an address, starts a separate program with it and remembers the child's pid until its
 * exit status has been collected. open(), running() and the destructor all go through
 * reapFinished(), which polls without blocking. Failures to start are logged at once, failures of
 * the program itself when it is reaped.
 */
#include "engine/platform/SystemAddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool isOpenableAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://")) {
        rest = address.substr(8);
    } else if (address.starts_with("http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    // The cast matters where char is signed: bytes above 0x7f would be negative and be refused as
    // control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// Children still running are left to run, so destruction does not wait. The log must still be
// alive, as a warning may be written here.
SystemAddressOpener::~SystemAddressOpener() { reapFinished(); }

void SystemAddressOpener::open(std::string_view address) {
    reapFinished();
    if (!isOpenableAddress(address)) {
        log_.warning("Platform: [" + printable(address) + "] is not a web address; not opened");
        return;
    }
    // An owned copy, because argv needs a writable, null-terminated string and a string_view
    // promises neither.
    std::string argument(address);
    char* argv[] = {program_.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        log_.error("Platform: [" + argument + "] cannot start " + program_ + ": " + std::strerror(rc));
        return;
    }
    children_.push_back({pid, std::move(argument)});
}

std::size_t SystemAddressOpener::running() {
    reapFinished();
    return children_.size();
}

void SystemAddressOpener::reapFinished() {
    std::erase_if(children_, [this](const Child& child) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(child.pid, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        // Zero means still running, so the entry stays. An error such as ECHILD falls through and
        // drops the entry without a warning, since there is no status to report.
        if (done == 0) return false;
        if (done == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            log_.warning("Platform: [" + child.address + "] " + program_ + " could not open it (" +
                         (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status))) +
                         ")");
        }
        return true;
    });
}

}  // namespace engine
