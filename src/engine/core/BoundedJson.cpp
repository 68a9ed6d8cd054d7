// JSON text parsed under bounds: nesting depth checked before parsing, every library error caught.
#include "engine/core/BoundedJson.h"

namespace engine {

namespace {

constexpr std::size_t kPreviewChars = 24;

// The text is cut only when the caller gave somewhere to put it; a null error pointer drops it.
bool Fault(std::string* error, std::string text) {
    if (error) *error = BoundedJson::Shorten(std::move(text));
    return false;
}

} // namespace

// A single pass that validates nothing: it tracks quotes and escapes and treats both bracket kinds
// alike, so malformed text passes through here and is left for the library to reject.
std::optional<std::size_t> BoundedJson::FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escape covers exactly one character, so in "a\\" the second backslash is used up
            // and the quote after it closes the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ raises depth to 3 at its third bracket, so offset 2
            // comes back.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers stop at zero; a negative depth would let later openers nest past the
            // bound.
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> BoundedJson::Parse(std::string_view text, std::string* error, int maxDepth) {
    // The condition tests whether an offset exists, not its value, so an offset of 0 (maxDepth 0,
    // text starting with a bracket) still refuses.
    if (const auto at = FindTooDeep(text, maxDepth)) {
        Fault(error, "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(*at));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Fault(error, e.what());
        return std::nullopt;
    }
}

std::string BoundedJson::Describe(const nlohmann::json& value) {
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " entries";
    if (value.is_array()) return "an array of " + std::to_string(value.size()) + " entries";
    if (!value.is_string()) return value.dump();
    const auto& text = value.get_ref<const std::string&>();
    // The cut counts bytes and may split a multi-byte UTF-8 character. Strict dumping would throw
    // on that, so the replace handler is passed below.
    const nlohmann::json preview = text.substr(0, kPreviewChars);
    return preview.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
           (text.size() > kPreviewChars ? "..." : "");
}

std::string BoundedJson::Shorten(std::string text) {
    if (text.size() <= kMaxMessageChars) return text;
    text.resize(kMaxMessageChars);
    return text + "...";
}

} // namespace engine
