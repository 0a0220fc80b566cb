#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AddressOpener.h"

namespace engine {

class Log;

// Starts `xdg-open` with the address as its one argument: no shell ever
// sees it. Only http and https addresses are opened. The frame never waits
// for the opener: finished ones are reaped on the next open() or running(),
// and one that failed is logged then.
class SystemAddressOpener final : public AddressOpener {
public:
    explicit SystemAddressOpener(Log& log, std::string program = "xdg-open")
        : log_(log), program_(std::move(program)) {}
    SystemAddressOpener(const SystemAddressOpener&) = delete;
    SystemAddressOpener& operator=(const SystemAddressOpener&) = delete;
    ~SystemAddressOpener() override;

    void open(std::string_view address) override;
    // Openers started and not yet finished.
    std::size_t running();

private:
    struct Child {
        int pid;
        std::string address;
    };
    void reapFinished();

    Log& log_;
    std::string program_;
    std::vector<Child> children_;
};

// http or https, a host, and no spaces or control characters.
bool isOpenableAddress(std::string_view address);

}  // namespace engine
