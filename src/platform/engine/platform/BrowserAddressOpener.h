#pragma once

#include <string_view>

#include "engine/core/AddressOpener.h"

namespace engine {

class Log;

// In the browser: opens http and https addresses in a new tab, apart from
// the game's page (no opener, no referrer).
class BrowserAddressOpener final : public AddressOpener {
public:
    explicit BrowserAddressOpener(Log& log) : log_(log) {}
    void open(std::string_view address) override;

private:
    Log& log_;
};

}  // namespace engine
