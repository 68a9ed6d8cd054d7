// How the local ad network behaves: its delays, fill and failure rates and revenues (ad-network.json).
#pragma once

#include "platform/AdMediation.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Defaults fill most requests after a short wait, as a healthy network does. Unscaled seconds.
struct AdNetworkConfig {
    double initSeconds = 1.0;        // from InitializeSdk to "initialised"
    double loadSeconds = 1.5;        // from a load request to its answer
    double fillRate = 0.9;           // share of answered loads that have an ad
    double failureRate = 0.05;       // share of loads that fail outright (network error)
    double displayFailureRate = 0.0; // share of shows that fail
    double rewardedSeconds = 5.0;    // how long a rewarded ad must be watched
    std::string networkName = "LocalNetwork";
    // Revenue of one impression, in US dollars, by format.
    std::array<double, kAdFormatCount> revenue{0.012, 0.025, 0.0008, 0.0015, 0.009};
    std::optional<std::uint32_t> seed; // a fixed seed makes fills repeatable

    // The file's values over the defaults; bad values are logged and keep their default. With
    // noFill every load goes unfilled, whatever the file says.
    static AdNetworkConfig Load(const std::filesystem::path& file, bool noFill = false);
};

} // namespace platform
