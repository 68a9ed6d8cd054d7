// Deployment settings: values of their documented shape from the file, placeholders otherwise, none logged.
#include "platform/Settings.h"

#include "platform/local/LocalFixture.h"

namespace {

using platform::Settings;

class SettingsTest : public localtest::LocalFixture {};

const std::string kSdkKey = std::string(40, 'a') + std::string(40, 'B') + "_-0123";
const char* const kBanner = "0123456789abcdef";
const char* const kNetworkId = "ca-app-pub-1234567890123456/1234567890";

TEST_F(SettingsTest, MissingFileGivesPlaceholdersOfTheDocumentedShapes) {
    const Settings s = Settings::Load(dir / "settings.json");
    EXPECT_TRUE(Settings::IsSdkKey(s.maxSdkKey));
    for (const std::string* id : {&s.bannerAdUnitId, &s.interstitialAdUnitId, &s.rewardedAdUnitId, &s.mrecAdUnitId, &s.appOpenAdUnitId})
        EXPECT_TRUE(Settings::IsAdUnitId(*id));
    EXPECT_TRUE(Settings::IsNetworkAdUnitId(s.builtInAdUnitIdA));
    EXPECT_TRUE(Settings::IsNetworkAdUnitId(s.builtInAdUnitIdB));
    EXPECT_TRUE(Settings::IsDevKey(s.attributionDevKey));
}

TEST_F(SettingsTest, TakesWellFormedValuesAndReplacesTheOthersWithoutLoggingThem) {
    Write("settings.json", R"({"maxSdkKey":")" + kSdkKey + R"(","bannerAdUnitId":")" + kBanner +
                               R"(","rewardedAdUnitId":"0123456789ABCDEF","builtInAdUnitIdA":")" + kNetworkId +
                               R"(","builtInAdUnitIdB":"ca-app-pub-123/456","attributionDevKey":"sEcReTdEvKeY42"})");
    const Settings s = Settings::Load(dir / "settings.json");
    EXPECT_EQ(s.maxSdkKey, kSdkKey);
    EXPECT_EQ(s.bannerAdUnitId, kBanner);
    EXPECT_EQ(s.builtInAdUnitIdA, kNetworkId);
    EXPECT_EQ(s.attributionDevKey, "sEcReTdEvKeY42");
    EXPECT_EQ(s.rewardedAdUnitId, Settings::Placeholders().rewardedAdUnitId) << "upper-case hex is not a unit identifier";
    EXPECT_EQ(s.builtInAdUnitIdB, Settings::Placeholders().builtInAdUnitIdB);
    EXPECT_NE(Logged().find("rewardedAdUnitId"), std::string::npos) << "the bad setting is named";
    for (const std::string& secret : {kSdkKey, std::string(kBanner), std::string("sEcReTdEvKeY42"), std::string("0123456789ABCDEF")})
        EXPECT_EQ(Logged().find(secret), std::string::npos) << secret;
}

TEST_F(SettingsTest, MalformedFileGivesPlaceholders) {
    Write("settings.json", "{\"maxSdkKey\": ");
    const Settings s = Settings::Load(dir / "settings.json");
    EXPECT_EQ(s.maxSdkKey, Settings::Placeholders().maxSdkKey);
    EXPECT_NE(Logged().find("not a JSON object"), std::string::npos);
}

TEST(SettingsShapes, AcceptOnlyTheDocumentedForms) {
    EXPECT_TRUE(Settings::IsAdUnitId("abcdef0123456789"));
    EXPECT_FALSE(Settings::IsAdUnitId("abcdef012345678"));
    EXPECT_FALSE(Settings::IsAdUnitId("abcdef012345678g"));
    EXPECT_TRUE(Settings::IsSdkKey(std::string(86, '-')));
    EXPECT_FALSE(Settings::IsSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(Settings::IsSdkKey(std::string(85, 'a') + "!"));
    EXPECT_TRUE(Settings::IsNetworkAdUnitId("ca-app-pub-0000000000000000/9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pub-000000000000000x/9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pux-0000000000000000/9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pub-0000000000000000~9999999999"));
    EXPECT_FALSE(Settings::IsNetworkAdUnitId("ca-app-pub-0000000000000000/999999999"));
}

} // namespace
