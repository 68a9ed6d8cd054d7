// Which catalogue model: the key of the progress tree, part of resource paths and event names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mt {

enum class TypeModel : std::int32_t {
    A_Alphabet = 0,
    B_Alphabet = 1,
    C_Alphabet = 2,
    Cool_Emoji = 3,
    Kissing_Emoji = 4,
    Laugh_Emoji = 5,
    Siren_Head = 6,
    Train = 7,
    Truck = 8,
    Boxyboo = 9,
    Car = 10,
    Rainbow = 11,
    Wednesday = 12,
    Heart = 13,
    Popy = 14,
    MyHouse = 15,
    None = 16,
};

inline constexpr int kTypeModelCount = 16; // the catalogue models, None excluded
// The player's own models take values from here up, one per model found in a run; they are
// never stored by value (their progress is kept by content, not by this number).
inline constexpr int kOwnModelFirst = 1000;

bool IsOwnModel(TypeModel type);
// Gives an own model its name for TypeModelName and TypeModelFromName; an empty name forgets it.
void SetOwnModelName(TypeModel type, const std::string& name);

// The enumeration name, as resource paths and analytics events spell it ("Train"); an own
// model's name as the library gave it.
std::string TypeModelName(TypeModel type);
// The model of that exact name, own models included; nullopt for anything else (None included).
std::optional<TypeModel> TypeModelFromName(std::string_view name);
// The model of that stored integer value; nullopt outside the catalogue models.
std::optional<TypeModel> TypeModelFromValue(long long value);

} // namespace mt
