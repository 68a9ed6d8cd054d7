// Service doubles for the game's service components: they record what the game asks and let a test answer.
#pragma once

#include "platform/AdMediation.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/OsBridge.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace mttest {

using platform::AdFormat;

// An ad service whose events the test raises itself, in any order it likes.
class FakeAdMediation : public platform::AdMediation {
public:
    // One load request as the game made it. Nothing is loaded in answer: a test sets the readiness
    // and raises the outcome itself.
    struct Load {
        AdFormat format;
        std::string unit;
    };

    void SetUserId(const std::string& id) override { userId = id; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    // Only counts the call. The service stays uninitialised until CompleteInit, so a test can look
    // at the game in between.
    void InitializeSdk() override { ++initCalls; }
    bool IsInitialized() const override { return initialized; }
    void LoadAd(AdFormat format, const std::string& unit) override { loads.push_back({format, unit}); }
    // Readiness is kept per format and the unit is ignored. A format no test has set counts as not
    // ready, and find keeps the query from adding an entry.
    bool IsAdReady(AdFormat format, const std::string&) const override {
        auto it = ready.find(format);
        return it != ready.end() && it->second;
    }
    // Records the show whether or not an ad was ready, then uses the ad up: the next IsAdReady for
    // this format is false until a test sets it again. No display or close event is raised here.
    void ShowAd(AdFormat format, const std::string&, const std::string&, const std::string&) override {
        shows.push_back(format);
        ready[format] = false;
    }
    // Creation, extra parameters, showing and hiding share one list, so a test can check their
    // order across calls. Colour, width and place are kept apart and hold just the last value set.
    void CreateAdView(AdFormat format, const std::string&, platform::AdViewPosition) override {
        views.push_back("create " + Name(format));
    }
    void SetBannerExtraParameter(const std::string&, const std::string& name, const std::string& value) override {
        views.push_back("extra " + name + "=" + value);
    }
    void SetBannerBackgroundColor(const std::string&, glm::vec4 c) override { bannerColor = c; }
    void SetBannerWidth(const std::string&, float width) override { bannerWidth = width; }
    void SetAdViewPlace(AdFormat format, const std::string&, glm::vec2 origin, glm::vec2 size) override {
        places[format] = {origin, size};
    }
    void ShowAdView(AdFormat format, const std::string&) override { views.push_back("show " + Name(format)); }
    void HideAdView(AdFormat format, const std::string&) override { views.push_back("hide " + Name(format)); }

    // The service reports that it has initialised.
    void CompleteInit() {
        // The flag comes before the event, so a handler that asks IsInitialized during the event
        // already gets true.
        initialized = true;
        OnSdkInitialized.Raise();
    }
    // Counts over the double's whole life. Launch does not reset it, so in a test with several
    // runs compare against an earlier count.
    int LoadsOf(AdFormat format) const {
        int n = 0;
        for (const Load& l : loads)
            n += l.format == format ? 1 : 0;
        return n;
    }
    int ShowsOf(AdFormat format) const {
        int n = 0;
        for (AdFormat f : shows)
            n += f == format ? 1 : 0;
        return n;
    }
    static std::string Name(AdFormat format) { return platform::AdFormatName(format); }

    bool initialized = false;
    int initCalls = 0;
    std::string userId;
    std::string sdkKey;
    std::map<AdFormat, bool> ready;
    std::vector<Load> loads;
    std::vector<AdFormat> shows;
    std::vector<std::string> views;
    std::map<AdFormat, std::pair<glm::vec2, glm::vec2>> places; // origin and size in screen pixels
    // Minus one marks a colour or width that was never set, which a start value of 0 could not
    // tell from a real black or zero.
    glm::vec4 bannerColor{-1.0f};
    float bannerWidth = -1.0f;
};

// An analytics service that keeps every event; it throws when told to, as a failing service does.
class RecordingAnalytics : public platform::AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<platform::AnalyticsParameter> parameters;
    };

    void LogEvent(const std::string& name) override { Record(name, {}); }
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& p) override {
        Record(name, p);
    }
    // Kept in the same list as events, so order between the two is visible: setting level to 12 is
    // stored as the event user_property with the one parameter level = 12.
    void SetUserProperty(const std::string& name, const std::string& value) override {
        Record("user_property", {{name, value}});
    }
    // Stores the callback without calling it. A test can answer any check, late, out of order or
    // not at all, and the failing switch has no effect here.
    void CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)> done) override {
        checks.push_back(std::move(done));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(e.name);
        return names;
    }

    std::vector<Event> events;
    std::vector<std::function<void(platform::DependencyStatus)>> checks;
    bool failing = false;

private:
    void Record(const std::string& name, const std::vector<platform::AnalyticsParameter>& p) {
        // Throws before storing, so a failed event leaves no trace in the list.
        if (failing) throw std::runtime_error("analytics offline");
        events.push_back({name, p});
    }
};

// Keeps every toast shown.
class RecordingOsBridge : public platform::OsBridge {
public:
    void OpenWifiSettings() override { ++wifiSettings; }
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    int wifiSettings = 0;
    std::vector<std::string> toasts;
};

// Keeps the arguments of the last Init, with the callbacks for a test to call, and records starts,
// events and log calls.
class RecordingAttribution : public platform::AttributionService {
public:
    void Init(const std::string& key, const std::string& appId, platform::AttributionCallbacks c) override {
        devKey = key;
        app = appId;
        callbacks = std::move(c);
    }
    void Start() override { ++starts; }
    void SendEvent(const std::string& name) override { events.push_back(name); }
    void Log(const std::string& name, const std::string& payload) override {
        // Only the payload's length is kept: a name of a with the payload 12345 is stored as a:5.
        logged.push_back(name + ":" + std::to_string(payload.size()));
    }
    std::optional<std::map<std::string, std::string>> ParseCallback(const std::string& payload) const override {
        // This one payload plays a parser failure, and it leaves before the count. Other payloads
        // are counted and give no result.
        if (payload == "throw") throw std::runtime_error("bad payload");
        ++parses;
        return std::nullopt;
    }

    std::string devKey;
    std::string app;
    platform::AttributionCallbacks callbacks;
    int starts = 0;
    // Mutable because ParseCallback is const and still has to count.
    mutable int parses = 0;
    std::vector<std::string> events;
    std::vector<std::string> logged;
};

} // namespace mttest
