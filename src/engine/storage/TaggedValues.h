// The typed key-value content both stores keep in memory, and its JSON text on disk.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class ValueType { Bool, Int, Float, String, Record };

struct TaggedValue {
    ValueType type;
    nlohmann::json value;
};

// On disk: {"version": 1, "values": {"<key>": {"type": "<tag>", "value": <json>}, ...}} with the
// tags "bool", "int", "float", "string" and "record". The tag is what keeps a stored bool from
// being read back as an int: JSON alone cannot tell 1 from true once a record holds either.
// Floats that JSON cannot hold (NaN, infinities) are kept as the strings "NaN", "Infinity" and
// "-Infinity", since the library would otherwise write null and the file would stop loading.
// Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes rather than
// making the whole file unwritable.
class TaggedValues {
public:
    static constexpr int kVersion = 1;

    static std::string_view TypeName(ValueType type);
    static nlohmann::json EncodeFloat(float value);
    // Expects a value that passed Parse's check (or came from EncodeFloat).
    static float DecodeFloat(const nlohmann::json& value);

    const TaggedValue* Find(std::string_view key) const;
    // Stores `value` under `key` (erases the key when it is nullopt) and hands back what was there.
    std::optional<TaggedValue> Exchange(const std::string& key, std::optional<TaggedValue> value);

    std::string Serialize() const;
    // Reads text written by Serialize, accepting only the given types. Anything else (not JSON,
    // another shape, an unknown or unaccepted tag, a value that does not match its tag) yields
    // nullopt and a description of the first fault in *error.
    static std::optional<TaggedValues> Parse(std::string_view text, std::span<const ValueType> accepted,
                                             std::string* error);

private:
    std::map<std::string, TaggedValue, std::less<>> values_;
};

} // namespace engine
