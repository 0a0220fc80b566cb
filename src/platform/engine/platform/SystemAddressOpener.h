#pragma once

#include <string_view>

#include "engine/core/AddressOpener.h"

namespace engine {

class Log;

// Starts `xdg-open` with the address as its one argument: no shell ever
// sees it. Only http and https addresses are opened.
class SystemAddressOpener final : public AddressOpener {
public:
    explicit SystemAddressOpener(Log& log) : log_(log) {}
    void open(std::string_view address) override;

private:
    Log& log_;
};

// http or https, a host, and no spaces or control characters.
bool isOpenableAddress(std::string_view address);

}  // namespace engine
