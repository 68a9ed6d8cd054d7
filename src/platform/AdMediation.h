// The ad mediation service: SDK start-up, five formats, and the events it raises on the main thread.
#pragma once

#include "platform/Event.h"
#include "platform/Installable.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <string>

namespace platform {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen };
inline constexpr int kAdFormatCount = 5;

// The format's name as the service reports it in impression records.
const char* AdFormatName(AdFormat format);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0; // US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class AdViewPosition { BottomCenter, Centered };

// Every event is raised on the main thread, never inside the call that caused it. The full-screen
// formats (interstitial, rewarded, app-open) are loaded, then shown once; banner and MREC are
// views created once and shown or hidden in place.
class AdMediation : public Installable<AdMediation> {
public:
    struct FormatEvents {
        Event<const std::string&, const AdInfo&> OnAdLoaded;
        Event<const std::string&, const AdError&> OnAdLoadFailed;
        Event<const std::string&, const AdInfo&> OnAdDisplayed;
        Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailed;
        Event<const std::string&, const AdInfo&> OnAdClicked;
        Event<const std::string&, const AdInfo&> OnAdHidden;
        Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
        Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward; // rewarded only
        Event<const std::string&, const AdInfo&> OnAdExpanded;                        // views only
        Event<const std::string&, const AdInfo&> OnAdCollapsed;
    };

    AdMediation() = default;
    virtual ~AdMediation() = default;

    Event<> OnSdkInitialized;
    FormatEvents& Events(AdFormat format) { return events_[static_cast<std::size_t>(format)]; }

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the initialisation; OnSdkInitialized follows when (if) it succeeds.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen formats.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) = 0;

    // Banner and MREC views; the view loads by itself once created.
    virtual void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& name,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
    // Moves a view into a rectangle of screen pixels (origin bottom left); the view keeps its
    // shape and is scaled to fit, centred. Until then it stays where it was created.
    virtual void SetAdViewPlace(AdFormat format, const std::string& adUnitId, glm::vec2 origin, glm::vec2 size) = 0;
    virtual void ShowAdView(AdFormat format, const std::string& adUnitId) = 0;
    virtual void HideAdView(AdFormat format, const std::string& adUnitId) = 0;

private:
    std::array<FormatEvents, kAdFormatCount> events_;
};

} // namespace platform
