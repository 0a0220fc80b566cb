#pragma once

#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace promo {

// Where the two promotion documents come from: scheme, host and port of each
// service (the runner's --catalog and --fallback); the paths are fixed.
// Without this system in the world the build's defaults are used.
class PromoService final : public engine::WorldSystem {
public:
    static constexpr std::string_view kCatalogPath = "/games/getjson";
    static constexpr std::string_view kFallbackPath = "/things/bJK7.json";

    PromoService(std::string catalogBase, std::string fallbackBase)
        : catalogBase_(std::move(catalogBase)), fallbackBase_(std::move(fallbackBase)) {}

    const std::string& catalogBase() const { return catalogBase_; }
    const std::string& fallbackBase() const { return fallbackBase_; }

private:
    std::string catalogBase_;
    std::string fallbackBase_;
};

std::string defaultCatalogBase();
std::string defaultFallbackBase();
// "http://host[:port]" or "https://host[:port]", nothing after the port.
bool isServiceBase(std::string_view base);

// The host of a service base, without scheme and port ("[::1]" keeps its brackets).
std::string hostOf(std::string_view base);

std::string catalogAddress(const engine::World& world);
std::string fallbackAddress(const engine::World& world);

// Addresses in the documents come from outside: only http(s) ones are
// requested or opened.
bool isWebAddress(std::string_view address);
// Opens a store page from a document, when it is a web address.
void openStorePage(engine::World& world, std::string_view address);

}  // namespace promo
