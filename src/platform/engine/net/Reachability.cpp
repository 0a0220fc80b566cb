/*
 * Judges whether the machine looks connected without sending anything: it reads the kernel's route
 * tables, or asks the browser under Emscripten, and otherwise accepts a host that is on the
 * machine itself. The address helpers work on text alone, with no name lookup, so a host name
 * other than localhost does not count as loopback even if it resolves there.
 */
#include "engine/net/Reachability.h"

#include <arpa/inet.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr unsigned kRouteUp = 0x1;

// Any route that is up on an interface other than loopback, in the
// kernel's IPv4 or IPv6 table.
bool hasRouteOffLoopback() {
#ifdef __EMSCRIPTEN__
    // The browser knows; the page has no routing table to read.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#endif
    {
        std::ifstream routes("/proc/net/route");
        std::string line;
        std::getline(routes, line);  // column names
        while (std::getline(routes, line)) {
            std::istringstream fields(line);
            std::string iface, destination, gateway;
            unsigned flags = 0;
            // The flags are written in hex: 0003 has bit 0 set and counts as up.
            fields >> iface >> destination >> gateway >> std::hex >> flags;
            if (fields && iface != "lo" && (flags & kRouteUp)) return true;
        }
    }
    std::ifstream routes("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string column, iface;
        unsigned flags = 0;
        for (int i = 0; i < 8 && fields >> column; ++i) {}
        fields >> std::hex >> flags >> std::dec;
        for (int i = 0; i < 3 && fields >> column; ++i) {}
        fields >> iface;
        if (fields && iface != "lo" && (flags & kRouteUp)) return true;
    }
    return false;
}

}  // namespace

std::string_view toString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

bool isLoopbackHost(std::string_view host) {
    // inet_pton takes bare addresses, so "[::1]" has to become "::1" first.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::string addressHost(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // Handled before the cut at ':' below, which would split an IPv6 address at its first colon.
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? std::string() : std::string(rest.substr(0, close + 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

NetworkReachability desktopReachability(const std::vector<std::string>& hosts) {
    if (hasRouteOffLoopback()) return NetworkReachability::ReachableViaLocalAreaNetwork;
    // With no route found, a service on this machine can still answer.
    for (const std::string& host : hosts)
        if (isLoopbackHost(host)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

}  // namespace engine
