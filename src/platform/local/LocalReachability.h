// Network reachability on this machine: online while a default route exists, unless told otherwise.
#pragma once

#include <filesystem>

namespace platform {

// Sets the platform's reachability when made and on each toggle; the route tables are read
// only then, never per frame.
class LocalReachability {
public:
    // offline: report no connection whatever the routes say (the --offline switch).
    explicit LocalReachability(bool offline, std::filesystem::path ipv4Routes = "/proc/net/route",
                               std::filesystem::path ipv6Routes = "/proc/net/ipv6_route");

    // Flips the reported state (the F9 key), so the no-connection panel can be tried.
    void Toggle();
    bool Online() const { return online_; }

    // Whether either table holds a default route that is up on an interface other than loopback.
    static bool HasDefaultRoute(const std::filesystem::path& ipv4Routes, const std::filesystem::path& ipv6Routes);

private:
    void Report() const;

    bool online_;
};

} // namespace platform
