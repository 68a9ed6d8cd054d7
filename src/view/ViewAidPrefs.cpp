// Reading and writing the reading aids' choices, with stored values checked.
#include "view/ViewAidPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"

#include <set>
#include <string>

namespace mt {

namespace {

// Keeps two choices as ints in the current preferences store. Reads share one range check, so a
// number cast to the enum is one of its listed values, and writes save the store at once. The
// other functions only map one choice to another value and touch no store.
int ReadChecked(const char* key, int fallback, int count) {
    const int value = engine::PrefsStore::Current().GetInt(key, fallback);
    if (value >= 0 && value < count) return value;
    static std::set<std::string> told; // once a run per key: they are read every frame
    if (told.insert(key).second)
        engine::Log::Warn("Preferences: {} holds {}, which means nothing; using {}", key, value, fallback);
    // The stored value is left alone, so the fallback is returned at each read until a setter
    // replaces it.
    return fallback;
}

void Write(const char* key, int value) {
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    prefs.SetInt(key, value);
    prefs.Save();
}

} // namespace

bool ViewAidPrefs::NumbersOn() { return ReadChecked(kNumbersKey, 1, 2) == 1; }

void ViewAidPrefs::SetNumbersOn(bool on) { Write(kNumbersKey, on ? 1 : 0); }

ColourAid ViewAidPrefs::GetColourAid() {
    // The enum's order is the saved format: moving an entry changes what stored numbers mean, and
    // a new one needs a higher kColourAidCount.
    return static_cast<ColourAid>(ReadChecked(kColourAidKey, static_cast<int>(ColourAid::Off), kColourAidCount));
}

void ViewAidPrefs::SetColourAid(ColourAid aid) { Write(kColourAidKey, static_cast<int>(aid)); }

ColourAid ViewAidPrefs::Next(ColourAid aid) {
    // Tritanopia is 4, and (4 + 1) % 5 = 0 is Off.
    return static_cast<ColourAid>((static_cast<int>(aid) + 1) % kColourAidCount);
}

std::string ViewAidPrefs::Label(ColourAid aid) {
    switch (aid) {
    case ColourAid::Symbols:
        return "Symbols";
    case ColourAid::Deuteranopia:
        return "Deutan";
    case ColourAid::Protanopia:
        return "Protan";
    case ColourAid::Tritanopia:
        return "Tritan";
    case ColourAid::Off:
        break;
    }
    return "Off";
}

std::optional<Deficiency> ViewAidPrefs::DeficiencyOf(ColourAid aid) {
    switch (aid) {
    case ColourAid::Deuteranopia:
        return Deficiency::Deuteranopia;
    case ColourAid::Protanopia:
        return Deficiency::Protanopia;
    case ColourAid::Tritanopia:
        return Deficiency::Tritanopia;
    case ColourAid::Off:
    case ColourAid::Symbols:
        break;
    }
    return std::nullopt;
}

} // namespace mt
