// The device's network reachability, as the platform reports it (the --offline switch sets it).
#pragma once

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    static NetworkReachability InternetReachability() { return reachability_; }
    static void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    static bool IsReachable() { return reachability_ != NetworkReachability::NotReachable; }

private:
    static inline NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

} // namespace platform
