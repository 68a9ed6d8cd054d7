// Reading the kernel's route tables for a default route.
#include "platform/local/LocalReachability.h"

#include "engine/core/Log.h"
#include "platform/Network.h"

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace {

constexpr unsigned long kRouteUp = 0x1;

// /proc/net/route: "Iface Destination Gateway Flags ..." with hexadecimal fields, after a header.
bool Ipv4Default(const std::filesystem::path& table) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        if (destination == "00000000" && iface != "lo" && (std::stoul(flags, nullptr, 16) & kRouteUp) != 0) return true;
    }
    return false;
}

// /proc/net/ipv6_route: destination, prefix length, source, source prefix, next hop, metric,
// references, use, flags, interface.
bool Ipv6Default(const std::filesystem::path& table) {
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
              iface))
            continue;
        if (destination == std::string(32, '0') && prefix == "00" && iface != "lo" &&
            (std::stoul(flags, nullptr, 16) & kRouteUp) != 0)
            return true;
    }
    return false;
}

} // namespace

LocalReachability::LocalReachability(bool offline, std::filesystem::path ipv4Routes, std::filesystem::path ipv6Routes)
    : online_(!offline && HasDefaultRoute(ipv4Routes, ipv6Routes)) {
    Report();
}

bool LocalReachability::HasDefaultRoute(const std::filesystem::path& ipv4Routes,
                                        const std::filesystem::path& ipv6Routes) {
    try {
        return Ipv4Default(ipv4Routes) || Ipv6Default(ipv6Routes);
    } catch (const std::exception&) {
        // A flags field that is not hexadecimal: a table we do not understand says nothing.
        return false;
    }
}

void LocalReachability::Toggle() {
    online_ = !online_;
    Report();
}

void LocalReachability::Report() const {
    Network::SetInternetReachability(online_ ? NetworkReachability::ReachableViaLocalAreaNetwork
                                             : NetworkReachability::NotReachable);
    engine::Log::Info("Network reachability: {}", online_ ? "online" : "offline");
}

} // namespace platform
