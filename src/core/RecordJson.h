// Small readers shared by the progress records' stored forms: flags and integer map keys.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace mt {

class RecordJson {
public:
    // The bool under key; false (with a log line when present but of another kind) otherwise.
    static bool Flag(const nlohmann::json& object, const char* key);
    // A map key written as a decimal integer; nullopt when it is not one.
    static std::optional<long long> IntegerKey(const std::string& key);
    // The object under key, which the record cannot be read without; throws RecordShapeError when it
    // is missing or not an object.
    static const nlohmann::json& RequiredObject(const nlohmann::json& object, const char* key, const char* record);
    // Throws RecordShapeError unless value is an object.
    static void RequireObject(const nlohmann::json& value, const std::string& what);
};

// A stored record whose shape is wrong: a map missing or of another kind. Reading on would give a
// tree with the progress missing, which a later save would make permanent, so the whole record
// fails instead and the save store treats its file as damaged.
class RecordShapeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace mt
