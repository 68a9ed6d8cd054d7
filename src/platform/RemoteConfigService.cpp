// Reading a remote value as a bool or a number.
#include "platform/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

// Reads the stored text as a bool or a number, and gives nothing unless the whole text fits. Case
// is ignored for a bool but spaces are not trimmed: "TRUE" is true, " true" is nothing.
std::optional<bool> RemoteConfigValue::BooleanValue() const {
    std::string lower = text_;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    return std::nullopt;
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
    double value = 0.0;
    const char* end = text_.data() + text_.size();
    auto [stop, error] = std::from_chars(text_.data(), end, value);
    // from_chars stops at the first character it cannot use, so "1.5x" parses as 1.5 with stop
    // short of end and is refused.
    if (error != std::errc{} || stop != end || text_.empty()) return std::nullopt;
    return value;
}

} // namespace platform
