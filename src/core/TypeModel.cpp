// Names and stored values of the catalogue models.
#include "core/TypeModel.h"

#include <array>
#include <map>

namespace mt {

namespace {
// Indexed by the enumerator's value, so the order must match TypeModel; the extra last slot is
// None.
constexpr std::array<std::string_view, kTypeModelCount + 1> kNames = {
    "A_Alphabet", "B_Alphabet", "C_Alphabet", "Cool_Emoji", "Kissing_Emoji", "Laugh_Emoji",
    "Siren_Head", "Train",      "Truck",      "Boxyboo",    "Car",           "Rainbow",
    "Wednesday",  "Heart",      "Popy",       "MyHouse",    "None"};

std::map<TypeModel, std::string>& OwnNames() {
    static std::map<TypeModel, std::string> names;
    return names;
}
} // namespace

bool IsOwnModel(TypeModel type) { return static_cast<int>(type) >= kOwnModelFirst; }

void SetOwnModelName(TypeModel type, const std::string& name) {
    if (name.empty()) OwnNames().erase(type);
    else OwnNames()[type] = name;
}

std::string TypeModelName(TypeModel type) {
    const auto value = static_cast<std::size_t>(type);
    // A negative value turns into a huge size_t and skips the table too. An own model without a
    // name reads as its number, such as "1000".
    if (value < kNames.size()) return std::string(kNames[value]);
    const auto own = OwnNames().find(type);
    return own != OwnNames().end() ? own->second : std::to_string(static_cast<int>(type));
}

std::optional<TypeModel> TypeModelFromName(std::string_view name) {
    // The loop ends before None. Catalogue names win over an own model of the same name, and among
    // own models the lowest value wins, as the map is ordered.
    for (int i = 0; i < kTypeModelCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<TypeModel>(i);
    for (const auto& [type, own] : OwnNames())
        if (own == name) return type;
    return std::nullopt;
}

std::optional<TypeModel> TypeModelFromValue(long long value) {
    // Checked before the cast, while still a long long, so a large value cannot wrap into the
    // catalogue range.
    if (value < 0 || value >= kTypeModelCount) return std::nullopt;
    return static_cast<TypeModel>(value);
}

} // namespace mt
