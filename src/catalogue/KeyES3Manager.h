// The names of the save-store keys used across the game.
#pragma once

namespace mt {

// Gathers save-store key strings as compile-time constants, so the code that writes a value and
// the code that reads it share one spelling; values saved under an old string are not found after
// it changes.
class KeyES3Manager {
public:
    static constexpr const char* KeyDataAllModel = "DataAllModel";
    static constexpr const char* KeyCoin = "Coin";
    static constexpr const char* KeyDate = "Date";
    static constexpr const char* KeyYear = "Year";
    static constexpr const char* KeyTut = "KeyTut";
    static constexpr const char* KeyRating = "KeyRating";
    static constexpr const char* KeyColorR = "ColorR";
    static constexpr const char* KeyColorG = "ColorG";
    static constexpr const char* KeyColorB = "ColorB";
    static constexpr const char* KeyColorA = "ColorA";
};

} // namespace mt
