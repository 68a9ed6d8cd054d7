// The deployment settings: keys and unit identifiers of the outside services, read from settings.json.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Secrets and identifiers belong to a deployment, not to the code: they come from a file next to
// the player's data, and a value that is missing or not of its documented shape is replaced by a
// placeholder of that shape (logged by name, never by value). Nothing here is ever logged.
struct Settings {
    static constexpr std::size_t kMaxFileBytes = 64 * 1024; // a few dozen short values

    std::string maxSdkKey;      // 86 letters, digits, "_" or "-"
    std::string bannerAdUnitId; // 16 lowercase hexadecimal digits each
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string mrecAdUnitId;
    std::string appOpenAdUnitId;
    std::string attributionDevKey; // letters and digits
    std::string builtInAdUnitIdA;  // "ca-app-pub-", 16 digits, "/", 10 digits
    std::string builtInAdUnitIdB;
    std::string applicationIdentifier; // the app's package identifier

    // All placeholders.
    static Settings Placeholders();
    // The file's values over the placeholders; a missing, unreadable, oversized or damaged file
    // gives the placeholders.
    static Settings Load(const std::filesystem::path& file);

    static bool IsSdkKey(const std::string& text);
    static bool IsAdUnitId(const std::string& text);
    static bool IsDevKey(const std::string& text);
    static bool IsNetworkAdUnitId(const std::string& text);

    // The settings of the run: the placeholders until some are installed.
    static const Settings& Current();
    static void SetCurrent(Settings settings);
};

} // namespace platform
