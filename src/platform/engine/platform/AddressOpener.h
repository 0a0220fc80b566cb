#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// Opens a web or store address in the player's browser or store app.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    virtual void open(std::string_view address) = 0;
};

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

// Keeps the addresses instead of opening them (tests, headless runs).
class RecordingAddressOpener final : public AddressOpener {
public:
    void open(std::string_view address) override { opened.emplace_back(address); }
    std::vector<std::string> opened;
};

// http or https, a host, and no spaces or control characters.
bool isOpenableAddress(std::string_view address);

}  // namespace engine
