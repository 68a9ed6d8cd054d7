// Reads and checks the palette file; every problem names the file and the entry at fault.
#include "catalogue/Palette.h"

#include "engine/core/BoundedJson.h"
#include "engine/storage/JsonFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace mt {

namespace {

using nlohmann::json;

// "#RRGGBB" as an opaque colour; nullopt for anything else.
std::optional<glm::vec4> ParseHexColour(const json& value) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned rgb = 0;
    // from_chars stops at the first character that is no hex digit, so success alone is not
    // enough: "#12G456" reads 12 and stops at G. Requiring the end to be reached makes all six
    // digits count.
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // Shifts a byte down and scales it to 0..1: "#FF8000" gives 255/255 = 1, 128/255 = about
    // 0.502, and 0.
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
    return glm::vec4(channel(16), channel(8), channel(0), 1.0f);
}

engine::MaterialRef MakeMaterial(std::string name, glm::vec4 colour) {
    return std::make_shared<engine::Material>(engine::Material{std::move(name), colour});
}

PaletteLoadResult Fail(std::string error) { return {std::nullopt, std::move(error)}; }

// One of the two uncoloured looks, or the reason it cannot be read.
std::optional<glm::vec4> ReadLook(const json& doc, const char* key, const std::string& source, std::string& error) {
    // A missing key and a bad colour get different messages; error is written only when nullopt is
    // returned.
    const auto it = doc.find(key);
    if (it == doc.end()) {
        error = fmt::format("{}: \"{}\" is missing", source, key);
        return std::nullopt;
    }
    auto colour = ParseHexColour(*it);
    if (!colour)
        error = fmt::format("{}: \"{}\" is not a #RRGGBB colour: {}", source, key, engine::BoundedJson::Describe(*it));
    return colour;
}

} // namespace

Palette Palette::Uncoloured() {
    Palette palette;
    // A single entry keeps number 0 valid while Count() is 1, fewer than the two entries Parse
    // demands of a file.
    palette.listMaterials.push_back(MakeMaterial(MaterialName(0), {0.68f, 0.71f, 0.74f, 1.0f}));
    palette.MaterialWhiteDefault = MakeMaterial(kWhiteName, {0.77f, 0.79f, 0.82f, 1.0f});
    palette.MaterialBlackDefault = MakeMaterial(kBlackName, {0.26f, 0.30f, 0.35f, 1.0f});
    return palette;
}

// Pads to at least two digits, so 7 gives "M07". 100 would give "M100", which is why numbers must
// stay within 0 to 99, the range kMaxColours leaves.
std::string Palette::MaterialName(int number) { return fmt::format("M{:02}", number); }

PaletteLoadResult Palette::Load(const std::filesystem::path& file) {
    const engine::BytesFileRead read = engine::JsonFile::ReadBytes(file, kMaxFileBytes);
    // A missing file gets its message here, with the path; other read failures pass on the
    // reader's own text.
    if (read.status == engine::FileReadStatus::Missing) return Fail(fmt::format("{}: cannot be opened", file.string()));
    if (read.status != engine::FileReadStatus::Ok) return Fail(read.error);
    return Parse(read.bytes, file.string());
}

PaletteLoadResult Palette::Parse(std::string_view text, const std::string& source) {
    std::string problem;
    auto parsed = engine::BoundedJson::Parse(text, &problem);
    if (!parsed) return Fail(fmt::format("{}: not JSON: {}", source, problem));
    const json& doc = *parsed;
    if (!doc.is_object()) return Fail(fmt::format("{}: not a palette (needs an object with \"colors\")", source));
    const auto colours = doc.find("colors");
    if (colours == doc.end() || !colours->is_array())
        return Fail(fmt::format("{}: \"colors\" is missing or not an array", source));
    // Entry 0 is the neutral look, so a palette that colours anything has at least two entries.
    if (colours->size() < 2 || colours->size() > static_cast<std::size_t>(kMaxColours))
        return Fail(
            fmt::format("{}: \"colors\" holds {} entries; it needs 2 to {} (the neutral look, then the colour numbers)",
                        source, colours->size(), kMaxColours));
    Palette palette;
    // Array order is the numbering: entry n becomes material n. The first bad entry ends the whole
    // load, so a returned palette has no gaps and its indices match its names.
    for (std::size_t n = 0; n < colours->size(); ++n) {
        const auto colour = ParseHexColour((*colours)[n]);
        if (!colour)
            return Fail(fmt::format("{}: colors[{}] is not a #RRGGBB colour: {}", source, n,
                                    engine::BoundedJson::Describe((*colours)[n])));
        palette.listMaterials.push_back(MakeMaterial(MaterialName(static_cast<int>(n)), *colour));
    }
    // Shared by both looks, which works because each failure returns before the next read; with
    // both wrong, only the white one is reported.
    std::string error;
    const auto white = ReadLook(doc, "white_default", source, error);
    if (!white) return Fail(error);
    const auto black = ReadLook(doc, "black_default", source, error);
    if (!black) return Fail(error);
    palette.MaterialWhiteDefault = MakeMaterial(kWhiteName, *white);
    palette.MaterialBlackDefault = MakeMaterial(kBlackName, *black);
    // Success carries an empty error, while Fail carries no palette, so callers can test the
    // palette alone.
    return {std::move(palette), {}};
}

} // namespace mt
