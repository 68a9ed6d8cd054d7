// JSON text parsed under bounds: nesting depth checked before parsing, every library error caught.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The JSON library parses iteratively but writes, copies and compares values recursively, so a
// value nested a hundred thousand levels deep would load fine and then blow the stack at its first
// save or log line. The nesting is therefore counted on the raw text first, and text nested deeper
// than the bound is refused before the library sees it. Every error the library raises (syntax,
// number overflow such as 1e309, invalid UTF-8) comes back as a short description, never as an
// exception, and descriptions never carry a stored value whole.
class BoundedJson {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxMessageChars = 160;

    // The value, or nullopt with what is wrong in *error (may be null).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error, int maxDepth = kMaxDepth);

    // The byte offset where the nesting of arrays and objects first goes past maxDepth (text inside
    // strings does not count), or nullopt when it never does.
    static std::optional<std::size_t> FindTooDeep(std::string_view text, int maxDepth = kMaxDepth);

    // A value as a message may show it: a scalar as written (a text cut to a few characters), an
    // array or object only by its kind and size.
    static std::string Describe(const nlohmann::json& value);

    // Cuts a message to kMaxMessageChars, marking the cut.
    static std::string Shorten(std::string text);
};

} // namespace engine
