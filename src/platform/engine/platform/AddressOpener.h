#pragma once

#include <string>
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
// sees it. Only http and https addresses are opened.
class SystemAddressOpener final : public AddressOpener {
public:
    explicit SystemAddressOpener(Log& log) : log_(log) {}
    void open(std::string_view address) override;

private:
    Log& log_;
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
