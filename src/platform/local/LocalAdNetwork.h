// The ad mediation service simulated on this machine: delayed loads, fills, failures and on-screen ads.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/GameObject.h"
#include "platform/AdMediation.h"
#include "platform/local/AdNetworkConfig.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace platform {

class AdOverlay;

// Behaves as the game expects of a real network: it initialises after a delay and only while the
// machine is online; loads answer after a latency, fail or go unfilled at the configured rates;
// every event arrives on the main thread at a later frame. Loads asked for while it initialises
// are answered after it; before or without an initialisation they fail. While one of its
// full-screen ads is on screen every format reports "not ready". A rewarded ad sends its reward
// before "hidden", and only when watched to the end. Each ad that reaches the screen reports
// one paid impression. Unit identifiers and the SDK key are kept, never logged.
class LocalAdNetwork : public AdMediation {
public:
    explicit LocalAdNetwork(AdNetworkConfig config);

    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement,
                const std::string& customData) override;

    void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) override;
    void SetBannerWidth(const std::string& adUnitId, float width) override;
    void SetAdViewPlace(AdFormat format, const std::string& adUnitId, glm::vec2 origin, glm::vec2 size) override;
    void ShowAdView(AdFormat format, const std::string& adUnitId) override;
    void HideAdView(AdFormat format, const std::string& adUnitId) override;

    // The full-screen ad on screen, or nullptr: what a headless run or a test closes or watches.
    AdOverlay* Showing() const;
    // Whether the view of that unit is drawn now.
    bool IsViewVisible(const std::string& adUnitId) const;
    // The object drawing that unit's view, or nullptr before it is first shown.
    engine::GameObject* ViewObject(const std::string& adUnitId) const;
    const std::string& UserId() const { return userId_; }

private:
    struct Unit {
        bool loading = false;
        bool ready = false;
    };
    struct View {
        AdFormat format = AdFormat::Banner;
        AdViewPosition position = AdViewPosition::BottomCenter;
        int generation = 0;
        bool loading = false;
        bool loaded = false;
        bool wanted = false;
        bool impressionPaid = false;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
        float width = 0.0f;
        std::optional<std::pair<glm::vec2, glm::vec2>> place; // origin and size, screen pixels
        engine::Handle<engine::GameObject> object;
    };

    void Post(std::function<void()> work, double afterSeconds = 0.0);
    void FinishInit();
    // Whether a load answered now has an ad; the error it fails with otherwise.
    std::optional<AdError> AnswerLoad();
    void FinishLoad(AdFormat format, const std::string& adUnitId);
    void FinishViewLoad(const std::string& adUnitId, int generation);
    void Present(AdFormat format, const std::string& adUnitId, const AdInfo& info);
    void Refresh(const std::string& adUnitId, View& view);
    engine::GameObject* BuildView(const View& view) const;
    static void ApplyPlace(const View& view);
    AdInfo Info(AdFormat format, const std::string& adUnitId, const std::string& placement = {}) const;
    bool Roll(double rate);

    AdNetworkConfig config_;
    std::mt19937 random_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    std::string userId_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<std::pair<AdFormat, std::string>> waitingForInit_;
    std::map<std::pair<AdFormat, std::string>, Unit> units_;
    std::map<std::string, View> views_;
    engine::Handle<AdOverlay> showing_;
};

} // namespace platform
