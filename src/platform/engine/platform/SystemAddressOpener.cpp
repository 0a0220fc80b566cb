#include "engine/platform/SystemAddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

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
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

void SystemAddressOpener::open(std::string_view address) {
    if (!isOpenableAddress(address)) {
        log_.warning("Platform: [" + std::string(address) + "] is not a web address; not opened");
        return;
    }
    std::string program = "xdg-open";
    std::string argument(address);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_.error("Platform: [" + argument + "] cannot start xdg-open: " + std::strerror(rc));
        return;
    }
    // xdg-open hands the address to the browser and exits at once.
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace engine
