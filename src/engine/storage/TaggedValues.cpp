// The typed key-value content both stores keep in memory, and its JSON text on disk.
#include "engine/storage/TaggedValues.h"

#include "engine/core/BoundedJson.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 5> kTypeNames = {"bool", "int", "float", "string", "record"};
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::optional<ValueType> TypeFromName(std::string_view name) {
    const auto found = std::find(kTypeNames.begin(), kTypeNames.end(), name);
    if (found == kTypeNames.end()) return std::nullopt;
    return static_cast<ValueType>(found - kTypeNames.begin());
}

bool IsIntValue(const json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
}

bool IsFloatValue(const json& value) {
    if (value.is_number()) return true;
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    return text == kNaN || text == kInfinity || text == kNegativeInfinity;
}

bool Matches(ValueType type, const json& value) {
    switch (type) {
    case ValueType::Bool:
        return value.is_boolean();
    case ValueType::Int:
        return IsIntValue(value);
    case ValueType::Float:
        return IsFloatValue(value);
    case ValueType::String:
        return value.is_string();
    case ValueType::Record:
        return true;
    }
    return false;
}

bool Fault(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Checks one entry and, when it is sound, moves its value out of the parsed document.
bool TakeEntry(const std::string& key, json& entry, std::span<const ValueType> accepted, TaggedValue& out,
               std::string* error) {
    const std::string where = "entry " + BoundedJson::Shorten(Dump(key));
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
        return Fault(error, where + " is not an object with a \"type\" text and a \"value\"");
    }
    const auto& tag = entry["type"].get_ref<const std::string&>();
    const auto type = TypeFromName(tag);
    if (!type) return Fault(error, where + " has the unknown type " + BoundedJson::Describe(entry["type"]));
    if (std::find(accepted.begin(), accepted.end(), *type) == accepted.end()) {
        return Fault(error, where + " has the type \"" + tag + "\", which this store does not hold");
    }
    if (!Matches(*type, entry["value"])) {
        return Fault(error, where + " is tagged " + tag + " but holds " + BoundedJson::Describe(entry["value"]));
    }
    out = TaggedValue{*type, std::move(entry["value"])};
    return true;
}

bool HasExpectedFrame(const json& document, std::string* error) {
    if (!document.is_object()) return Fault(error, "the top level is not an object");
    const auto version = document.find("version");
    if (version == document.end() || *version != TaggedValues::kVersion) {
        return Fault(error, "\"version\" is missing or not " + std::to_string(TaggedValues::kVersion));
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) return Fault(error, "\"values\" is missing or not an object");
    return true;
}

} // namespace

std::string_view TaggedValues::TypeName(ValueType type) { return kTypeNames.at(static_cast<std::size_t>(type)); }

json TaggedValues::EncodeFloat(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    return value;
}

float TaggedValues::DecodeFloat(const json& value) {
    if (value.is_number()) return value.get<float>();
    const auto& text = value.get_ref<const std::string&>();
    if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
    return text == kInfinity ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

const TaggedValue* TaggedValues::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::optional<TaggedValue> TaggedValues::Exchange(const std::string& key, std::optional<TaggedValue> value) {
    std::optional<TaggedValue> previous;
    const auto found = values_.find(key);
    if (found != values_.end()) {
        previous = std::move(found->second);
        values_.erase(found);
    }
    if (value) values_.emplace(key, std::move(*value));
    return previous;
}

std::string TaggedValues::Serialize() const {
    // Written piece by piece so a large record is dumped straight from where it lives, not
    // first copied into one big document.
    std::string text = "{\"version\":" + std::to_string(kVersion) + ",\"values\":{";
    const char* separator = "\n";
    for (const auto& [key, entry] : values_) {
        text += separator;
        text += Dump(key);
        text += ":{\"type\":\"";
        text += TypeName(entry.type);
        text += "\",\"value\":";
        text += Dump(entry.value);
        text += '}';
        separator = ",\n";
    }
    text += "\n}}\n";
    return text;
}

std::optional<TaggedValues> TaggedValues::Parse(std::string_view text, std::span<const ValueType> accepted,
                                                std::string* error) {
    auto parsed = BoundedJson::Parse(text, error);
    if (!parsed) return std::nullopt;
    json& document = *parsed;
    if (!HasExpectedFrame(document, error)) return std::nullopt;
    TaggedValues result;
    for (auto& [key, entry] : document["values"].items()) {
        TaggedValue value;
        if (!TakeEntry(key, entry, accepted, value, error)) return std::nullopt;
        result.values_.emplace(key, std::move(value));
    }
    return result;
}

} // namespace engine
