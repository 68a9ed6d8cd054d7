// Reading and checking the deployment settings file.
#include "platform/Settings.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace platform {

namespace {

// Builds the deployment settings by laying checked values from a JSON file over a full set of
// placeholders. Load walks the kFields table, which ties each JSON key to its member and its form
// check, and skips a value that fails, so the placeholder stays. Ad unit identifiers must also
// differ from one another, which UnitTakenBy decides. The settings of the run live in one static
// object behind Current and SetCurrent.
bool AllOf(const std::string& text, std::size_t size, const std::function<bool(unsigned char)>& allowed) {
    return text.size() == size &&
           std::all_of(text.begin(), text.end(), [&](char c) { return allowed(static_cast<unsigned char>(c)); });
}

bool IsDigit(unsigned char c) { return std::isdigit(c) != 0; }

// One row of the table: the pointer to member lets a single loop check and store every setting, so
// a new setting needs a row here as well as a placeholder.
struct Field {
    const char* key;
    std::string Settings::*value;
    bool (*valid)(const std::string&);
};

// Accepts 1 to 128 characters; an empty string is refused explicitly because all_of is true for an
// empty range.
bool IsIdentifier(const std::string& text) {
    return !text.empty() && text.size() <= 128 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_';
    });
}

// Row order matters for the unit identifiers: Load takes them in this order, so of two equal
// values the one in the earlier row is kept.
const Field kFields[] = {
    {"maxSdkKey", &Settings::maxSdkKey, &Settings::IsSdkKey},
    {"bannerAdUnitId", &Settings::bannerAdUnitId, &Settings::IsAdUnitId},
    {"interstitialAdUnitId", &Settings::interstitialAdUnitId, &Settings::IsAdUnitId},
    {"rewardedAdUnitId", &Settings::rewardedAdUnitId, &Settings::IsAdUnitId},
    {"mrecAdUnitId", &Settings::mrecAdUnitId, &Settings::IsAdUnitId},
    {"appOpenAdUnitId", &Settings::appOpenAdUnitId, &Settings::IsAdUnitId},
    {"attributionDevKey", &Settings::attributionDevKey, &Settings::IsDevKey},
    {"builtInAdUnitIdA", &Settings::builtInAdUnitIdA, &Settings::IsNetworkAdUnitId},
    {"builtInAdUnitIdB", &Settings::builtInAdUnitIdB, &Settings::IsNetworkAdUnitId},
    {"applicationIdentifier", &Settings::applicationIdentifier, &IsIdentifier},
};

// The five unit identifiers, in the order a repeated one is refused: the later format gives way.
constexpr std::string Settings::*kUnitIds[] = {&Settings::bannerAdUnitId, &Settings::interstitialAdUnitId,
                                               &Settings::rewardedAdUnitId, &Settings::mrecAdUnitId,
                                               &Settings::appOpenAdUnitId};

bool IsUnitIdField(std::string Settings::*field) {
    return std::find(std::begin(kUnitIds), std::end(kUnitIds), field) != std::end(kUnitIds);
}

const char* KeyOf(std::string Settings::*field) {
    for (const Field& f : kFields)
        if (f.value == field) return f.key;
    // Each member in kUnitIds has a row in kFields, so UnitTakenBy does not reach this.
    return "?";
}

// The format whose unit already is (or stands in as a placeholder for) the value, if not the field's own.
const char* UnitTakenBy(const Settings& settings, std::string Settings::*field, const std::string& value) {
    // Placeholders are compared as well as current values because another format may yet fall back
    // to its own. A banner unit of "0000000000000002" is refused even when the file gives the
    // interstitial a different unit, since that is the interstitial's placeholder.
    static const Settings placeholders = Settings::Placeholders();
    for (std::string Settings::*other : kUnitIds) {
        if (other == field) continue;
        if (settings.*other == value || placeholders.*other == value) return KeyOf(other);
    }
    return nullptr;
}

// The function-local static is built on first use, so Current works before anything has been
// installed.
Settings& Installed() {
    static Settings settings = Settings::Placeholders();
    return settings;
}

std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file) {
    engine::JsonFileRead read = engine::JsonFile::Read(file, Settings::kMaxFileBytes);
    if (read.status == engine::FileReadStatus::Missing) {
        engine::Log::Info("No deployment settings at {}; the services use placeholders", file.string());
        return std::nullopt;
    }
    // The status is tested first, so the value is examined only after a successful read. A file
    // holding just [] reads well but is refused here, as Load looks up keys.
    if (read.status != engine::FileReadStatus::Ok || !read.value.is_object()) {
        engine::Log::Error(
            "Deployment settings {} are not a JSON object we can use ({}); the services use placeholders",
            file.string(), read.status == engine::FileReadStatus::Ok ? "not a JSON object" : read.error);
        return std::nullopt;
    }
    return std::move(read.value);
}

} // namespace

Settings Settings::Placeholders() {
    Settings s;
    s.maxSdkKey = std::string(86, '0');
    // One placeholder per format, so the formats stay apart even with no settings at all.
    char last = '1';
    // Gives 15 zeros and then 1 to 5 in kUnitIds order, so the banner gets "0000000000000001" and
    // the app-open unit "0000000000000005". Each has 16 characters and passes IsAdUnitId.
    for (std::string Settings::*id : kUnitIds)
        s.*id = std::string(15, '0') + last++;
    s.attributionDevKey = "placeholderDevKey";
    s.builtInAdUnitIdA = "ca-app-pub-0000000000000000/0000000000";
    s.builtInAdUnitIdB = "ca-app-pub-0000000000000000/0000000001";
    s.applicationIdentifier = "io.marbletint.game";
    return s;
}

Settings Settings::Load(const std::filesystem::path& file) {
    // Starting from the placeholders means that each continue below leaves a usable value in its
    // field.
    Settings settings = Placeholders();
    const std::optional<nlohmann::json> json = ReadObject(file);
    if (!json) return settings;
    for (const Field& field : kFields) {
        auto it = json->find(field.key);
        if (it == json->end()) continue;
        // is_string has to come first: get<std::string>() throws on a JSON number or null.
        if (!it->is_string() || !field.valid(it->get<std::string>())) {
            engine::Log::Warn("Deployment setting {} is not of its expected form; a placeholder stands in", field.key);
            continue;
        }
        // Two formats on one unit would share its views and impressions: the later one gives way.
        const char* taken =
            IsUnitIdField(field.value) ? UnitTakenBy(settings, field.value, it->get<std::string>()) : nullptr;
        // At this point settings holds the file's values for earlier rows and placeholders for
        // later ones. If banner and rewarded name the same unit, banner is already stored and
        // rewarded keeps its placeholder.
        if (taken != nullptr) {
            engine::Log::Warn("Deployment setting {} repeats the unit identifier of {}; a placeholder stands in",
                              field.key, taken);
            continue;
        }
        settings.*field.value = it->get<std::string>();
    }
    return settings;
}

bool Settings::IsSdkKey(const std::string& text) {
    // The cast to unsigned char in AllOf matters here, since isalnum is undefined for negative
    // char values.
    return AllOf(text, 86, [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
}

bool Settings::IsAdUnitId(const std::string& text) {
    // Capital A to F are refused, so one identifier cannot appear in two spellings and slip past
    // the comparison in UnitTakenBy.
    return AllOf(text, 16, [](unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool Settings::IsDevKey(const std::string& text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
}

bool Settings::IsNetworkAdUnitId(const std::string& text) {
    constexpr std::string_view kPrefix = "ca-app-pub-";
    // The length test comes first and makes the fixed index valid. The prefix fills positions 0 to
    // 10, 16 digits fill 11 to 26, the slash is at 27 and 10 digits fill 28 to 37, which makes 38.
    if (text.size() != 38 || text.compare(0, kPrefix.size(), kPrefix) != 0 || text[27] != '/') return false;
    auto digits = [&](std::size_t from, std::size_t to) {
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                           text.begin() + static_cast<std::ptrdiff_t>(to),
                           [](char c) { return IsDigit(static_cast<unsigned char>(c)); });
    };
    return digits(kPrefix.size(), 27) && digits(28, 38);
}

const Settings& Settings::Current() { return Installed(); }

// Assigns into the same object that Current refers to, so references taken earlier stay valid but
// show the new values; a caller that needs the old ones must copy them.
void Settings::SetCurrent(Settings settings) { Installed() = std::move(settings); }

} // namespace platform
