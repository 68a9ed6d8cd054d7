// Deployment settings: values of their documented shape from the file, placeholders otherwise, none logged.
#include "platform/Settings.h"

#include "platform/local/LocalFixture.h"

#include <algorithm>

namespace {

using platform::Settings;

// Adds nothing to the fixture; it gives these tests a suite name of their own along with the
// temporary folder and the captured log.
class SettingsTest : public localtest::LocalFixture {};

// 40 + 40 + 6 = 86 characters, the length IsSdkKey asks for, with both letter cases, digits,
// underscore and hyphen among them.
const std::string kSdkKey = std::string(40, 'a') + std::string(40, 'B') + "_-0123";
const char* const kBanner = "0123456789abcdef";
// The accepted shape is the prefix, sixteen digits, a slash and ten digits.
const char* const kNetworkId = "ca-app-pub-1234567890123456/1234567890";

TEST_F(SettingsTest, MissingFileGivesPlaceholdersOfTheDocumentedShapes) {
    // The fixture's folder starts out empty, so there is no file to read here.
    const Settings s = Settings::Load(dir / "settings.json");
    EXPECT_TRUE(Settings::IsSdkKey(s.maxSdkKey));
    for (const std::string* id :
         {&s.bannerAdUnitId, &s.interstitialAdUnitId, &s.rewardedAdUnitId, &s.mrecAdUnitId, &s.appOpenAdUnitId})
        EXPECT_TRUE(Settings::IsAdUnitId(*id));
    EXPECT_TRUE(Settings::IsNetworkAdUnitId(s.builtInAdUnitIdA));
    EXPECT_TRUE(Settings::IsNetworkAdUnitId(s.builtInAdUnitIdB));
    EXPECT_TRUE(Settings::IsDevKey(s.attributionDevKey));
}

TEST_F(SettingsTest, TakesWellFormedValuesAndReplacesTheOthersWithoutLoggingThem) {
    // Good and bad values share one file, to show that each setting is judged by itself: the
    // rewarded unit is in upper case and the second network unit has too few digits, while the
    // other four are well formed.
    Write("settings.json", R"({"maxSdkKey":")" + kSdkKey + R"(","bannerAdUnitId":")" + kBanner +
                               R"(","rewardedAdUnitId":"0123456789ABCDEF","builtInAdUnitIdA":")" + kNetworkId +
                               R"(","builtInAdUnitIdB":"ca-app-pub-123/456","attributionDevKey":"sEcReTdEvKeY42"})");
    const Settings s = Settings::Load(dir / "settings.json");
    EXPECT_EQ(s.maxSdkKey, kSdkKey);
    EXPECT_EQ(s.bannerAdUnitId, kBanner);
    EXPECT_EQ(s.builtInAdUnitIdA, kNetworkId);
    EXPECT_EQ(s.attributionDevKey, "sEcReTdEvKeY42");
    // Compared with Placeholders() and not with a literal, so the placeholder can change without
    // touching this test.
    EXPECT_EQ(s.rewardedAdUnitId, Settings::Placeholders().rewardedAdUnitId)
        << "upper-case hex is not a unit identifier";
    EXPECT_EQ(s.builtInAdUnitIdB, Settings::Placeholders().builtInAdUnitIdB);
    EXPECT_NE(Logged().find("rewardedAdUnitId"), std::string::npos) << "the bad setting is named";
    // The refused value is in this list too: the log may say which setting is bad but not what it
    // held. The search minds case, so the upper-case value needs an entry beside kBanner.
    for (const std::string& secret :
         {kSdkKey, std::string(kBanner), std::string("sEcReTdEvKeY42"), std::string("0123456789ABCDEF")})
        EXPECT_EQ(Logged().find(secret), std::string::npos) << secret;
}

// The order must match the expected lists in the test below, which are compared with this one
// index by index.
std::vector<std::string> UnitIds(const Settings& s) {
    return {s.bannerAdUnitId, s.interstitialAdUnitId, s.rewardedAdUnitId, s.mrecAdUnitId, s.appOpenAdUnitId};
}

// Takes a copy because it sorts, and it has to sort because adjacent_find notices equal values
// only when they are neighbours.
bool AllDifferent(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

TEST_F(SettingsTest, EveryFormatHasAUnitOfItsOwnAndARepeatedOneGivesWayToTheEarlierFormat) {
    struct Case {
        const char* name;
        std::string json;
        std::vector<std::string> expected; // banner, interstitial, rewarded, MREC, app-open; "" for the placeholder
        const char* refused;               // the setting named in the log, or nullptr
    };
    const Settings placeholders = Settings::Placeholders();
    const std::string another = "fedcba9876543210";
    // Of two equal settings the later format gives way: with banner and MREC the same, the banner
    // keeps the value and MREC falls back. In the last case the banner is the earlier format and
    // still loses, since its value is the placeholder that the unset rewarded unit takes.
    const Case cases[] = {
        {"no settings", "{}", {"", "", "", "", ""}, nullptr},
        {"banner and MREC the same",
         R"({"bannerAdUnitId":")" + std::string(kBanner) + R"(","mrecAdUnitId":")" + kBanner + R"("})",
         {kBanner, "", "", "", ""},
         "mrecAdUnitId"},
        {"interstitial and app-open the same",
         R"({"interstitialAdUnitId":")" + another + R"(","appOpenAdUnitId":")" + another + R"("})",
         {"", another, "", "", ""},
         "appOpenAdUnitId"},
        {"a unit set to another format's placeholder",
         R"({"bannerAdUnitId":")" + placeholders.rewardedAdUnitId + R"("})",
         {"", "", "", "", ""},
         "bannerAdUnitId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows through the whole test, so its length is noted here and each case looks
        // only at what its own load added.
        const std::size_t from = Logged().size();
        Write("settings.json", c.json);
        const Settings s = Settings::Load(dir / "settings.json");
        const std::vector<std::string> ids = UnitIds(s);
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], c.expected[i].empty() ? UnitIds(placeholders)[i] : c.expected[i]) << i;
        EXPECT_TRUE(AllDifferent(ids));
        const std::string logged = Logged().substr(from);
        // Checks both directions: the message has to appear when a setting is refused and has to
        // be absent when none is.
        EXPECT_EQ(logged.find("repeats the unit identifier") != std::string::npos, c.refused != nullptr);
        if (c.refused != nullptr) {
            // The message begins with the setting that gave way, such as "mrecAdUnitId repeats the
            // unit identifier" in the second case.
            EXPECT_NE(logged.find(std::string(c.refused) + " repeats the unit identifier"), std::string::npos);
        }
        EXPECT_EQ(logged.find(kBanner), std::string::npos) << "never the value";
        EXPECT_EQ(logged.find(another), std::string::npos) << "never the value";
    }
}

TEST_F(SettingsTest, MalformedFileGivesPlaceholders) {
    // The text stops where the value should begin, so parsing fails and no part of the file can be
    // used.
    Write("settings.json", "{\"maxSdkKey\": ");
    const Settings s = Settings::Load(dir / "settings.json");
    EXPECT_EQ(s.maxSdkKey, Settings::Placeholders().maxSdkKey);
    EXPECT_NE(Logged().find("not a JSON object"), std::string::npos);
}

// A plain TEST is enough, as these checks are static and need neither the folder nor the log.
TEST(SettingsShapes, AcceptOnlyTheDocumentedForms) {
    EXPECT_TRUE(Settings::IsAdUnitId("abcdef0123456789"));
    // One digit short at fifteen; the next one has the right length but ends in a letter outside
    // hexadecimal.
    EXPECT_FALSE(Settings::IsAdUnitId("abcdef012345678"));
    EXPECT_FALSE(Settings::IsAdUnitId("abcdef012345678g"));
    // A row of hyphens passes, so the check looks at length and permitted characters and not at
    // what the key might mean.
    EXPECT_TRUE(Settings::IsSdkKey(std::string(86, '-')));
    EXPECT_FALSE(Settings::IsSdkKey(std::string(85, 'a')));
    // 85 + 1 = 86 characters, so the length is right and only the exclamation mark can be the
    // reason for refusal.
    EXPECT_FALSE(Settings::IsSdkKey(std::string(85, 'a') + "!"));
    EXPECT_TRUE(Settings::IsNetworkAdUnitId("ca-app-pub-0000000000000000/9999999999"));
    // This and the next three each spoil one part of the accepted form: a letter among the digits,
    // the prefix, the separator, and a last group of nine digits.
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pub-000000000000000x/9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pux-0000000000000000/9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pub-0000000000000000~9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pub-0000000000000000/999999999"));
}

} // namespace
