// Reading the local ad network's settings.
#include "platform/local/AdNetworkConfig.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

namespace {

// Loads the ad network's settings from a JSON file over built-in defaults. Read lets ReadNumber
// and ReadRevenue overwrite fields one by one, so a number that is absent or out of range leaves
// its own default and the others still count; Load then applies the no-fill switch.
constexpr std::size_t kMaxFileBytes = 64 * 1024; // a handful of numbers

// Both bounds are allowed. out is written only once the value has passed, so the warning can print
// what is kept: a fillRate of 1.5 is reported and the default stays.
void ReadNumber(const nlohmann::json& json, const char* key, double min, double max, double& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= min && it->get<double>() <= max) {
        out = it->get<double>();
        return;
    }
    engine::Log::Warn("ad-network.json: {} must be a number from {} to {}; keeping {}", key, min, max, out);
}

void ReadRevenue(const nlohmann::json& json, AdNetworkConfig& config) {
    auto it = json.find("revenue");
    if (it == json.end()) return;
    if (!it->is_object()) {
        engine::Log::Warn("ad-network.json: revenue must be an object of format names to dollars");
        return;
    }
    // The format's number is also its place in the revenue array, so formats must run from 0
    // without gaps.
    for (int i = 0; i < kAdFormatCount; ++i)
        ReadNumber(*it, AdFormatName(static_cast<AdFormat>(i)), 0.0, 100.0,
                   config.revenue[static_cast<std::size_t>(i)]);
}

} // namespace

namespace {

AdNetworkConfig Read(const std::filesystem::path& file) {
    AdNetworkConfig config;
    const engine::JsonFileRead read = engine::JsonFile::Read(file, kMaxFileBytes);
    // Checked first because having no file is normal and is not logged.
    if (read.status == engine::FileReadStatus::Missing) return config;
    const nlohmann::json& json = read.value;
    if (read.status != engine::FileReadStatus::Ok || !json.is_object()) {
        engine::Log::Error("ad-network.json at {} is not usable ({}); the ad network keeps its defaults", file.string(),
                           read.status == engine::FileReadStatus::Ok ? "not a JSON object" : read.error);
        return config;
    }
    ReadNumber(json, "initSeconds", 0.0, 600.0, config.initSeconds);
    ReadNumber(json, "loadSeconds", 0.0, 600.0, config.loadSeconds);
    ReadNumber(json, "fillRate", 0.0, 1.0, config.fillRate);
    ReadNumber(json, "failureRate", 0.0, 1.0, config.failureRate);
    ReadNumber(json, "displayFailureRate", 0.0, 1.0, config.displayFailureRate);
    ReadNumber(json, "rewardedSeconds", 0.0, 600.0, config.rewardedSeconds);
    if (auto it = json.find("networkName"); it != json.end() && it->is_string())
        config.networkName = it->get<std::string>();
    // A negative, fractional or non-numeric seed is passed over without a warning.
    if (auto it = json.find("seed"); it != json.end() && it->is_number_unsigned())
        config.seed = it->get<std::uint32_t>();
    ReadRevenue(json, config);
    return config;
}

} // namespace

AdNetworkConfig AdNetworkConfig::Load(const std::filesystem::path& file, bool noFill) {
    AdNetworkConfig config = Read(file);
    // Applied after reading, so it wins over a fillRate in the file.
    if (noFill) config.fillRate = 0.0;
    return config;
}

} // namespace platform
