// The player's choices for the reading aids (numbers on marbles, the colour-blind aid), kept in the preferences store.
#pragma once

#include "view/ColourVision.h"

#include <optional>
#include <string>

namespace mt {

enum class ColourAid { Off, Symbols, Deuteranopia, Protanopia, Tritanopia };

// Ints under keys of their own, beside the stores' other keys; written and flushed at every
// change, read whenever needed (a lookup in memory). A stored value outside its range reads as
// the default, with one log line.
class ViewAidPrefs {
public:
    static constexpr const char* kNumbersKey = "aid_marble_numbers"; // 1 on (the default), 0 off
    static constexpr const char* kColourAidKey = "aid_colour_blind"; // a ColourAid, 0 (off) by default
    static constexpr int kColourAidCount = 5;

    static bool NumbersOn();
    static void SetNumbersOn(bool on);
    static ColourAid GetColourAid();
    static void SetColourAid(ColourAid aid);
    // The next choice after this one, Off again after the last.
    static ColourAid Next(ColourAid aid);
    // What the settings panel shows for each choice.
    static std::string Label(ColourAid aid);
    // The deficiency a palette choice is for; nothing for Off and Symbols.
    static std::optional<Deficiency> DeficiencyOf(ColourAid aid);
};

} // namespace mt
