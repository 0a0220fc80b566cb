#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens a web or store address in the player's browser or store app. The
// platform module opens them for real; the world records them until the
// composition root hands it that opener.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    virtual void open(std::string_view address) = 0;
};

// Keeps the addresses instead of opening them (tests, headless runs).
class RecordingAddressOpener final : public AddressOpener {
public:
    void open(std::string_view address) override { opened.emplace_back(address); }
    std::vector<std::string> opened;
};

}  // namespace engine
