// Small readers shared by the progress records' stored forms.
#include "core/RecordJson.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace mt {

bool RecordJson::Flag(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    // A missing key gives false silently; a present value of another kind, such as 1 or null, is
    // logged and never converted.
    if (!it->is_boolean()) {
        engine::Log::Warn("Progress record: {} is {} instead of a bool; it reads as false", key,
                          engine::BoundedJson::Describe(*it));
        return false;
    }
    return it->get<bool>();
}

std::optional<long long> RecordJson::IntegerKey(const std::string& key) {
    long long value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12a" yields 12 with ptr short
    // of end and is refused. A number too large for long long sets ec. "-3" is accepted, so
    // callers must check the range.
    if (ec != std::errc{} || ptr != end || key.empty()) return std::nullopt;
    return value;
}

// The result refers into object, so object must outlive it and stay unmodified meanwhile.
const nlohmann::json& RecordJson::RequiredObject(const nlohmann::json& object, const char* key, const char* record) {
    const auto it = object.find(key);
    if (it == object.end()) throw RecordShapeError(std::string(record) + " has no " + key + " map");
    RequireObject(*it, std::string(record) + "'s " + key);
    return *it;
}

void RecordJson::RequireObject(const nlohmann::json& value, const std::string& what) {
    if (!value.is_object())
        throw RecordShapeError(what + " is " + engine::BoundedJson::Describe(value) + ", not an object");
}

} // namespace mt
