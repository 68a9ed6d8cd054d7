// The typed key-value content both stores keep in memory, and its JSON text on disk.
#pragma once

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

enum class ValueType { Bool, Int, Float, String, Record };

// One stored value with its type, held as a parsed JSON value, as JSON text, or both: each form is
// made from the other when first asked for. Text taken from a file or from a record's own encoder
// spares a large record the library's tree on the way to or from the disk.
class TaggedValue {
public:
    TaggedValue(ValueType valueType, nlohmann::json value) : type(valueType), value_(std::move(value)) {}
    // The text must be one JSON value; Value() throws (a std::runtime_error naming the fault) when it
    // is not, so a text not yet checked must be checked through Value() before it is relied on.
    static TaggedValue FromText(ValueType type, std::string text);

    const nlohmann::json& Value() const;
    const std::string& Text() const;

    // A record check that decoded the text may keep what it made here, so the game's load starts
    // from it rather than reading the text once more: the first load takes it, later ones read the
    // text. A copy of the value shares it: a taker that is not its only holder must leave it alone.
    template <class T>
    void KeepDecoded(std::shared_ptr<T> decoded) const {
        decoded_ = std::move(decoded);
    }
    // What was kept as a T, handed over once; nullptr when there is none (left).
    template <class T>
    std::shared_ptr<T> TakeDecoded() const {
        auto* kept = std::any_cast<std::shared_ptr<T>>(&decoded_);
        if (!kept) return nullptr;
        auto taken = std::move(*kept);
        decoded_.reset();
        return taken;
    }

    ValueType type;

private:
    friend class TaggedValues;
    TaggedValue(ValueType valueType, std::optional<nlohmann::json> value, std::optional<std::string> text)
        : type(valueType), value_(std::move(value)), text_(std::move(text)) {}

    mutable std::optional<nlohmann::json> value_;
    mutable std::optional<std::string> text_;
    mutable std::any decoded_;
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

    // Each value's text is made once and kept, so a save re-encodes only the values that changed.
    std::string Serialize() const;
    // Reads text written by Serialize, accepting only the given types. Anything else (not JSON,
    // another shape, an unknown or unaccepted tag, a value that does not match its tag) yields
    // nullopt and a description of the first fault in *error. Records whose key `checkedLater`
    // names are kept as text, unchecked: the caller must check them (see TaggedValue::FromText).
    static std::optional<TaggedValues> Parse(std::string_view text, std::span<const ValueType> accepted,
                                             std::string* error,
                                             const std::function<bool(std::string_view key)>& checkedLater = {});

private:
    static std::optional<TaggedValues> ParseAsWritten(std::string_view text, std::span<const ValueType> accepted,
                                                      const std::function<bool(std::string_view key)>& checkedLater);
    static std::optional<TaggedValues> ParseAnyLayout(std::string_view text, std::span<const ValueType> accepted,
                                                      std::string* error);

    std::map<std::string, TaggedValue, std::less<>> values_;
};

} // namespace engine
