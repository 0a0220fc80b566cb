/*
 * Builds the addresses of the two promotion documents and decides which addresses may be used at
 * all. Each document address is a base from the world's PromoService, or the built-in default
 * without one, followed by a fixed path.
 */
#include "promo/PromoService.h"

#include "engine/platform/SystemAddressOpener.h"

#ifndef GAME_PROMO_CATALOG_BASE
// Both bases can be set by the build; these values apply only when it defines none.
#define GAME_PROMO_CATALOG_BASE "http://promo.example.org"
#endif
#ifndef GAME_PROMO_FALLBACK_BASE
#define GAME_PROMO_FALLBACK_BASE "https://lists.example.org"
#endif

namespace promo {

std::string defaultCatalogBase() { return GAME_PROMO_CATALOG_BASE; }
std::string defaultFallbackBase() { return GAME_PROMO_FALLBACK_BASE; }

bool isServiceBase(std::string_view base) {
    if (!engine::isOpenableAddress(base)) return false;
    const std::string_view rest = base.substr(base.find("://") + 3);
    return rest.find_first_of("/?#@") == std::string_view::npos;
}

std::string hostOf(std::string_view base) {
    const auto scheme = base.find("://");
    std::string_view host = scheme == std::string_view::npos ? base : base.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    const auto close = host.find(']');
    // The search starts at the bracket, if there is one, to skip the colons of an IPv6 address:
    // "[::1]:8080" gives "[::1]".
    const auto colon = host.find(':', close == std::string_view::npos ? 0 : close);
    return std::string(host.substr(0, colon));
}

std::string catalogAddress(const engine::World& world) {
    const auto* service = world.system<PromoService>();
    return (service ? service->catalogBase() : defaultCatalogBase()) + std::string(PromoService::kCatalogPath);
}

std::string fallbackAddress(const engine::World& world) {
    const auto* service = world.system<PromoService>();
    return (service ? service->fallbackBase() : defaultFallbackBase()) + std::string(PromoService::kFallbackPath);
}

bool isWebAddress(std::string_view address) { return engine::isOpenableAddress(address); }

void openStorePage(engine::World& world, std::string_view address) {
    if (!isWebAddress(address)) {
        world.log().warning("Promotion: [" + std::string(address) + "] is not a web address; not opened");
        return;
    }
    world.openAddress(address);
}

}  // namespace promo
