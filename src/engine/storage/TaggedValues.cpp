// The typed key-value content both stores keep in memory, and its JSON text on disk.
#include "engine/storage/TaggedValues.h"

#include "engine/core/BoundedJson.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Holds typed values by key and converts them to and from one JSON document. Serialize writes a
// fixed layout from each value's kept text; Parse first tries ParseAsWritten, which cuts that
// layout apart without building a tree for the whole document, and turns to ParseAnyLayout for
// anything else. Both routes check tags through TypeFromName, IsAccepted and Matches, except that
// records picked by checkedLater stay unchecked text in the first route. The names below stand in
// the order of the ValueType enumerators, because the code converts between the two by position.
constexpr std::array<std::string_view, 5> kTypeNames = {"bool", "int", "float", "string", "record"};
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

// Compact output with non-ASCII text left as UTF-8. The replace handler matters: the library's
// default is to throw on invalid UTF-8.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::optional<ValueType> TypeFromName(std::string_view name) {
    const auto found = std::find(kTypeNames.begin(), kTypeNames.end(), name);
    if (found == kTypeNames.end()) return std::nullopt;
    // The position becomes the enumerator: "float" is found at index 2, which is ValueType::Float.
    // Reordering either list alone would change the meaning of stored tags.
    return static_cast<ValueType>(found - kTypeNames.begin());
}

bool IsIntValue(const json& value) {
    // Unsigned numbers are compared before any signed conversion, since a huge one would wrap:
    // 18446744073709551615 read as int64 is -1 and would pass the range test below.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
}

bool IsFloatValue(const json& value) {
    // Whole numbers count as floats too, so a hand-edited 3 is accepted where 3.0 was written;
    // DecodeFloat converts either.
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
        // A record may be any JSON value, null included; its shape is for the caller to judge.
        return true;
    }
    return false;
}

bool IsAccepted(std::span<const ValueType> accepted, ValueType type) {
    return std::find(accepted.begin(), accepted.end(), type) != accepted.end();
}

// The text as Serialize writes it. A file in exactly this layout is read piece by piece: each
// value's text is cut out and kept as it stands, so an unchanged value is never encoded again.
constexpr std::string_view kHead = "{\"version\":1,\"values\":{";
// These pieces repeat the literals in Serialize and must change together with them. If they drift
// apart, ParseAsWritten gives up on every file and the slower ParseAnyLayout does the work.
constexpr std::string_view kTail = "\n}}\n";
constexpr std::string_view kTypeOpen = ":{\"type\":\"";
constexpr std::string_view kValueOpen = "\",\"value\":";
// A value sits inside the document, its "values" and its entry: the file's depth bound less three.
constexpr int kValueDepth = BoundedJson::kMaxDepth - 3;
constexpr std::size_t kNone = std::string_view::npos;

// The end (one past the closing quote) of the string opening at `at`, or kNone.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    // A backslash skips the byte after it, so in "a\"b" the middle quote does not end the string
    // and the result is 6. Raw control bytes are refused because JSON does not allow them inside
    // strings.
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"') return i + 1;
        if (c == '\\') ++i;
        else if (c < 0x20) return kNone;
    }
    return kNone;
}

// Where the next `c` at or after `from` sits in the text (kNone when there is none), for `from`
// that never goes back: found once and kept until the scan has passed it, so a scan looks at each
// character at most once for each kind.
class NextOf {
public:
    NextOf(std::string_view text, char c) : text_(text), c_(c) {}

    std::size_t From(std::size_t from) {
        if (!searched_ || (at_ != kNone && at_ < from)) at_ = text_.find(c_, from);
        searched_ = true;
        return at_;
    }

private:
    std::string_view text_;
    char c_;
    bool searched_ = false;
    std::size_t at_ = kNone;
};

// The end (one past the closing bracket) of the list opening at `at` when it holds no string and
// no list, or kNone. A record's long lists of numbers are skipped whole this way. The list's first
// closing bracket is its end then, whatever braces it holds: in valid JSON braces match within a
// list, and a value cut out around stray ones is no valid JSON either, so it is refused as it
// would have been.
class FlatLists {
public:
    explicit FlatLists(std::string_view text) : close_(text, ']'), open_(text, '['), quote_(text, '"') {}

    std::size_t End(std::size_t at) {
        const std::size_t close = close_.From(at + 1);
        if (close == kNone || open_.From(at + 1) < close || quote_.From(at + 1) < close) return kNone;
        return close + 1;
    }

private:
    NextOf close_, open_, quote_;
};

// The end of the value opening at `at`, found by its brackets alone (its content is read later),
// or kNone when it does not close or nests deeper than maxDepth.
std::size_t ValueEnd(std::string_view text, std::size_t at, int maxDepth) {
    if (at >= text.size()) return kNone;
    if (text[at] == '"') return StringEnd(text, at);
    if (text[at] != '{' && text[at] != '[') {
        const std::size_t end = text.find_first_not_of("0123456789+-.eEtrufalsn", at);
        return end == at ? kNone : end;
    }
    FlatLists flat(text);
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
            if (i == kNone) return kNone;
            --i;
        } else if (const std::size_t flatEnd = c == '[' && depth < maxDepth ? flat.End(i) : kNone; flatEnd != kNone) {
            if (depth == 0) return flatEnd; // the value is one such list
            i = flatEnd - 1;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return kNone;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return kNone;
}

// Moves `at` only on a match. `at` must not lie beyond the end of text, since substr throws there.
bool Skip(std::string_view text, std::size_t& at, std::string_view expected) {
    if (text.substr(at, expected.size()) != expected) return false;
    at += expected.size();
    return true;
}

// Gives back false so a check can report and fail in one return; error may be null.
bool Fault(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Checks one entry and, when it is sound, moves its value out of the parsed document.
bool TakeEntry(const std::string& key, json& entry, std::span<const ValueType> accepted,
               std::optional<TaggedValue>& out, std::string* error) {
    const std::string where = "entry " + BoundedJson::Shorten(Dump(key));
    // These tests come before the lookups by name below, because operator[] on a non-const object
    // would insert a null for a missing member.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
        return Fault(error, where + " is not an object with a \"type\" text and a \"value\"");
    }
    const auto& tag = entry["type"].get_ref<const std::string&>();
    const auto type = TypeFromName(tag);
    if (!type) return Fault(error, where + " has the unknown type " + BoundedJson::Describe(entry["type"]));
    if (!IsAccepted(accepted, *type)) {
        return Fault(error, where + " has the type \"" + tag + "\", which this store does not hold");
    }
    if (!Matches(*type, entry["value"])) {
        return Fault(error, where + " is tagged " + tag + " but holds " + BoundedJson::Describe(entry["value"]));
    }
    // Moving avoids copying a large record, and leaves a null in the parsed document, which is not
    // read again for this entry.
    out = TaggedValue(*type, std::move(entry["value"]));
    return true;
}

// Must pass before ParseAnyLayout iterates over "values", which it takes to be an object.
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

// Leaves value_ empty and does no parsing. At least one of value_ and text_ has to be set in every
// TaggedValue, since Value and Text each build the missing form from the other.
TaggedValue TaggedValue::FromText(ValueType type, std::string text) { return {type, std::nullopt, std::move(text)}; }

const json& TaggedValue::Value() const {
    // The parse happens once and its result is kept. On a fault value_ stays empty, so the next
    // call parses and throws again. Although const, this writes a mutable member, so threads
    // sharing a value need a lock around it.
    if (!value_) {
        std::string error;
        auto parsed = BoundedJson::Parse(*text_, &error, kValueDepth);
        if (!parsed) throw std::runtime_error(error);
        value_ = std::move(*parsed);
    }
    return *value_;
}

const std::string& TaggedValue::Text() const {
    if (!text_) text_ = Dump(*value_);
    return *text_;
}

// at() throws std::out_of_range for a number cast to ValueType that has no name here.
std::string_view TaggedValues::TypeName(ValueType type) { return kTypeNames.at(static_cast<std::size_t>(type)); }

json TaggedValues::EncodeFloat(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    // The library stores the float widened to double, so 0.1f is written as 0.10000000149011612
    // and reads back as the same float.
    return value;
}

float TaggedValues::DecodeFloat(const json& value) {
    if (value.is_number()) return value.get<float>();
    const auto& text = value.get_ref<const std::string&>();
    if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
    // Any text other than the two tested lands on minus infinity, which is why the value must have
    // passed IsFloatValue first.
    return text == kInfinity ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

const TaggedValue* TaggedValues::Find(std::string_view key) const {
    // The map's std::less<> allows a lookup by string_view without building a std::string. The
    // pointer handed out stays valid while other keys change, but not once this key is exchanged.
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::optional<TaggedValue> TaggedValues::Exchange(const std::string& key, std::optional<TaggedValue> value) {
    std::optional<TaggedValue> previous;
    const auto found = values_.find(key);
    if (found != values_.end()) {
        previous = std::move(found->second);
        // The old entry has to go before the insertion, because emplace does nothing when the key
        // is present. Passing the returned value to a second Exchange restores the earlier state,
        // including the absence of the key.
        values_.erase(found);
    }
    if (value) values_.emplace(key, std::move(*value));
    return previous;
}

std::string TaggedValues::Serialize() const {
    // Written piece by piece so a large record is dumped straight from where it lives, not
    // first copied into one big document; the room is made first, so no piece is copied twice.
    std::size_t room = kHead.size() + kTail.size();
    for (const auto& [key, entry] : values_) // a key's character takes six escaped at most, quotes aside
        room += 4 + 6 * key.size() + kTypeOpen.size() + TypeName(entry.type).size() + kValueOpen.size() +
                entry.Text().size() + 1;
    std::string text;
    text.reserve(room);
    text += "{\"version\":";
    text += std::to_string(kVersion);
    text += ",\"values\":{";
    const char* separator = "\n";
    for (const auto& [key, entry] : values_) {
        text += separator;
        text += Dump(key);
        text += ":{\"type\":\"";
        text += TypeName(entry.type);
        text += "\",\"value\":";
        text += entry.Text();
        text += '}';
        separator = ",\n";
    }
    text += "\n}}\n";
    return text;
}

std::optional<TaggedValues> TaggedValues::Parse(std::string_view text, std::span<const ValueType> accepted,
                                                std::string* error,
                                                const std::function<bool(std::string_view key)>& checkedLater) {
    // Anything off the written layout, damage included, is read the long way, which names the fault.
    if (auto asWritten = ParseAsWritten(text, accepted, checkedLater)) return asWritten;
    // checkedLater is not passed on, so here every record is parsed at once. error is written only
    // on this route.
    return ParseAnyLayout(text, accepted, error);
}

std::optional<TaggedValues>
TaggedValues::ParseAsWritten(std::string_view text, std::span<const ValueType> accepted,
                             const std::function<bool(std::string_view key)>& checkedLater) {
    std::size_t at = 0;
    if (!Skip(text, at, kHead)) return std::nullopt;
    TaggedValues result;
    // The rest of the text must equal the tail exactly, so extra bytes after it end the fast path.
    // An empty store stops here before the first round.
    for (bool first = true; text.substr(at) != kTail; first = false) {
        if (!Skip(text, at, first ? "\n" : ",\n")) return std::nullopt;
        const std::size_t keyEnd = StringEnd(text, at);
        if (keyEnd == kNone) return std::nullopt;
        // Parsing the quoted key undoes its escapes, so the map holds the real key and not its
        // JSON spelling.
        const auto key = BoundedJson::Parse(text.substr(at, keyEnd - at), nullptr);
        at = keyEnd;
        if (!key || !key->is_string() || !Skip(text, at, kTypeOpen)) return std::nullopt;
        const std::size_t tagEnd = text.find('"', at);
        const auto type = tagEnd == kNone ? std::nullopt : TypeFromName(text.substr(at, tagEnd - at));
        at = tagEnd;
        // The order of tests counts: with no closing quote `at` is now npos, and the missing type
        // returns before Skip could call substr with it.
        if (!type || !IsAccepted(accepted, *type) || !Skip(text, at, kValueOpen)) return std::nullopt;
        const std::size_t valueEnd = ValueEnd(text, at, kValueDepth);
        if (valueEnd == kNone) return std::nullopt;
        std::string valueText(text.substr(at, valueEnd - at));
        at = valueEnd;
        if (!Skip(text, at, "}")) return std::nullopt;
        const std::string& name = key->get_ref<const std::string&>();
        // Only the brackets of this text have been looked at, so the first call to Value may still
        // throw.
        if (*type == ValueType::Record && checkedLater && checkedLater(name)) {
            result.values_.insert_or_assign(name, TaggedValue::FromText(*type, std::move(valueText)));
            continue;
        }
        auto value = BoundedJson::Parse(valueText, nullptr, kValueDepth);
        if (!value || !Matches(*type, *value)) return std::nullopt;
        // Both forms are kept: the parsed one for readers, the text for the next Serialize. If a
        // key occurs twice, the later entry wins.
        result.values_.insert_or_assign(name, TaggedValue(*type, std::move(*value), std::move(valueText)));
    }
    return result;
}

std::optional<TaggedValues> TaggedValues::ParseAnyLayout(std::string_view text, std::span<const ValueType> accepted,
                                                         std::string* error) {
    auto parsed = BoundedJson::Parse(text, error);
    if (!parsed) return std::nullopt;
    json& document = *parsed;
    if (!HasExpectedFrame(document, error)) return std::nullopt;
    TaggedValues result;
    for (auto& [key, entry] : document["values"].items()) {
        std::optional<TaggedValue> value;
        // One bad entry rejects the whole document; the entries gathered so far are dropped with
        // result.
        if (!TakeEntry(key, entry, accepted, value, error)) return std::nullopt;
        result.values_.insert_or_assign(key, std::move(*value));
    }
    return result;
}

} // namespace engine
