#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

std::string_view toString(NetworkReachability reachability);

// The desktop's answer: reachable over the local network when the machine
// has a usable route off loopback (an interface that is up with a route),
// or when one of `hosts` (names or addresses, as in the configured service
// addresses) is on this machine itself. Reads /proc/net/route; never blocks.
NetworkReachability desktopReachability(const std::vector<std::string>& hosts = {});

// The host of an http(s) address ("[::1]" keeps its brackets); empty when
// there is none.
std::string addressHost(std::string_view address);

// True for "localhost", 127.0.0.0/8 and ::1 (with or without brackets).
bool isLoopbackHost(std::string_view host);

}  // namespace engine
