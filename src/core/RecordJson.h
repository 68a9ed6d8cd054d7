// Small readers shared by the progress records' stored forms: flags and integer map keys.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace mt {

class RecordJson {
public:
    // The bool under key; false (with a log line when present but of another kind) otherwise.
    static bool Flag(const nlohmann::json& object, const char* key);
    // A map key written as a decimal integer; nullopt when it is not one.
    static std::optional<long long> IntegerKey(const std::string& key);
};

} // namespace mt
