// events.jsonl: analytics, attribution and social events with their typed parameters, in order.
#include "platform/local/EventLog.h"
#include "platform/local/LocalAnalytics.h"
#include "platform/local/LocalAttribution.h"
#include "platform/local/LocalSocialNetwork.h"

#include "platform/local/LocalFixture.h"

#include <nlohmann/json.hpp>

namespace {

// Sends events through the analytics, attribution and social services and checks what reaches the
// shared event log. The services under test write to the one log member, and Lines reads the file
// back as parsed JSON. Callbacks are checked separately by stepping frames, because answers such
// as the conversion data or the dependency status come after the call that asked for them.
class ServiceSinksTest : public localtest::LocalFixture {
protected:
    // Reads the file anew on each call, so records written since the last call are included. A
    // line that is not complete JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(Read("events.jsonl"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    platform::EventLog log{dir / "events.jsonl"};
};

TEST_F(ServiceSinksTest, EachEventIsOneLineWithServiceNameAndTypedParametersInOrder) {
    platform::LocalAnalytics analytics(log);
    analytics.LogEvent("ad_impression",
                       {{"ad_platform", std::string("AppLovin")}, {"value", 0.012}, {"currency", std::string("USD")}});
    analytics.LogEvent("level_start", {{"level", std::string("3")}});
    analytics.LogEvent("finish_model_Train");
    const auto lines = Lines();
    // The checks below index into the lines, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["name"], "ad_impression");
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
    const nlohmann::json& p = lines[0]["parameters"];
    // Parameters are an array of objects rather than one object, which keeps the order in which
    // they were passed.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], (nlohmann::json{{"name", "ad_platform"}, {"type", "text"}, {"value", "AppLovin"}}));
    EXPECT_EQ(p[1], (nlohmann::json{{"name", "value"}, {"type", "double"}, {"value", 0.012}}));
    EXPECT_EQ(p[2]["name"], "currency");
    // A number passed as text stays text and is not turned into a JSON number.
    EXPECT_EQ(lines[1]["parameters"][0]["value"], "3");
    EXPECT_TRUE(lines[2]["parameters"].empty());
}

TEST_F(ServiceSinksTest, AttributionKeepsItsDeveloperKeyOutOfEveryRecord) {
    platform::LocalAttribution attribution(log);
    std::string conversion;
    attribution.Init("sEcReTdEvKeY42", "io.marbletint.game",
                     {[&](const std::string& p) { conversion = p; }, {}, {}, {}});
    attribution.Start();
    attribution.SendEvent("af_inters_call_show");
    Frames(1);
    EXPECT_FALSE(conversion.empty()) << "the conversion data arrives after the start";
    attribution.Log("onConversionDataSuccess", conversion);
    // The key may leak through either output, so the event file and the game's log are searched
    // together.
    const std::string all = Read("events.jsonl") + Logged();
    EXPECT_EQ(all.find("sEcReTdEvKeY42"), std::string::npos);
    EXPECT_EQ(Logged().find("Organic"), std::string::npos) << "payloads are logged by length only";
    EXPECT_NE(Logged().find("onConversionDataSuccess"), std::string::npos);
    // Still the last record although Log was called after it: Log writes to the game's log, not to
    // the event file.
    EXPECT_EQ(Lines().back()["name"], "af_inters_call_show");
}

TEST_F(ServiceSinksTest, CallbackPayloadsParseOnlyWhenTheyAreBoundedObjects) {
    platform::LocalAttribution attribution(log);
    const auto parsed = attribution.ParseCallback(R"({"af_status":"Organic","is_first_launch":true})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->at("af_status"), "Organic");
    // Values come back as text, so the JSON boolean true is read as the word true.
    EXPECT_EQ(parsed->at("is_first_launch"), "true");
    for (const std::string& bad :
         {std::string("[1,2]"), std::string("{\"a\":"), std::string("null"), std::string("\xff\xfe"),
          "{\"a\":\"" + std::string(platform::LocalAttribution::kMaxPayloadBytes, 'x') + "\"}"})
        EXPECT_FALSE(attribution.ParseCallback(bad).has_value());
}

TEST_F(ServiceSinksTest, SocialNetworkInitialisesAtTheNextFrameAndNeverHidesTheGameByItself) {
    platform::LocalSocialNetwork social(log);
    int done = 0;
    std::vector<bool> shown;
    social.Init([&] { ++done; }, [&](bool s) { shown.push_back(s); });
    EXPECT_FALSE(social.IsInitialized());
    // Far longer than the one frame needed, to show that no hide call arrives on its own as time
    // passes.
    Seconds(5.0);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(shown.empty());
    social.SetGameShown(false);
    // Unlike initialisation, this callback runs inside the call, with no frame in between.
    EXPECT_EQ(shown, std::vector<bool>{false});
    social.ActivateApp();
    EXPECT_EQ(Lines().back()["service"], "social_network");
}

TEST_F(ServiceSinksTest, DependencyCheckAnswersLaterWithTheConfiguredStatus) {
    platform::LocalAnalytics analytics(log);
    analytics.SetDependencyStatus(platform::DependencyStatus::UnavailableUpdating);
    std::optional<platform::DependencyStatus> status;
    analytics.CheckAndFixDependenciesAsync([&](platform::DependencyStatus s) { status = s; });
    EXPECT_FALSE(status.has_value());
    Frames(1);
    EXPECT_EQ(status, platform::DependencyStatus::UnavailableUpdating);
}

} // namespace
