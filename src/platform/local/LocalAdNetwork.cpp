// The local ad network: timing, fills and the ads it puts on screen.
#include "platform/local/LocalAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "platform/Network.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/LocalUi.h"
#include "platform/local/MainThreadQueue.h"

#include <algorithm>

namespace platform {

namespace {
// Plays the part of an ad mediation network with timers, random rolls and ads drawn by the game
// itself. Full-screen units go from LoadAd through FinishLoad to ready, and ShowAd spends that
// readiness on one overlay. Ad views have a path of their own: CreateAdView starts a load, and
// Refresh draws the view once it is both loaded and wanted, whichever comes first. Results reach
// the game as events raised from work queued through Post, not from inside the call that asked.
const AdError kNotInitialised{-5209, "SDK not initialised"};
const AdError kOffline{-1009, "No network connection"};
const AdError kNetworkError{-1000, "Network error"};
const AdError kNoFill{204, "No fill"};
const AdError kNotReady{-23, "Ad not ready"};
const AdError kDisplayFailed{-4205, "Ad display failed"};

constexpr int kViewSortingOrder = 900;
const glm::vec2 kBannerSize{720.0f, 100.0f};
const glm::vec2 kMrecSize{300.0f, 250.0f};

// Loads and shows all draw from this one generator, so a fixed seed repeats a run only if they
// come in the same order.
std::mt19937 Seeded(const std::optional<std::uint32_t>& seed) {
    if (seed) return std::mt19937(*seed);
    std::random_device device;
    return std::mt19937(device());
}
} // namespace

LocalAdNetwork::LocalAdNetwork(AdNetworkConfig config) : config_(std::move(config)), random_(Seeded(config_.seed)) {}

// The work captures a bare this, so alive_ goes to the queue with it to stand for this object's
// lifetime.
void LocalAdNetwork::Post(std::function<void()> work, double afterSeconds) {
    MainThreadQueue::Current().PostAfter(afterSeconds, alive_, std::move(work));
}

void LocalAdNetwork::InitializeSdk() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Post([this] { FinishInit(); }, config_.initSeconds);
}

void LocalAdNetwork::FinishInit() {
    // Cleared before the event, so a load asked for by an OnSdkInitialized handler starts at once
    // and does not join the waiting list.
    initializing_ = false;
    initialized_ = Network::IsReachable();
    if (!initialized_) engine::Log::Info("Local ad network: no connection, initialisation did not complete");
    else OnSdkInitialized.Raise();
    // The list is emptied before it is walked, and each entry goes through LoadAd again: after a
    // good start it begins loading, after a failed one it is answered with kNotInitialised. A unit
    // that waited twice gets one request, as the second finds it loading.
    for (const auto& [format, adUnitId] : std::exchange(waitingForInit_, {}))
        LoadAd(format, adUnitId);
}

// The draw lies in [0, 1), so a rate of 0 never hits and a rate of 1 always does.
bool LocalAdNetwork::Roll(double rate) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate; }

std::optional<AdError> LocalAdNetwork::AnswerLoad() {
    if (!Network::IsReachable()) return kOffline;
    // The fill roll is made only for loads that pass this one. With rates of 0.05 and 0.9, 5% of
    // online loads fail, 0.95 x 0.9 = 85.5% get an ad and 9.5% go unfilled.
    if (Roll(config_.failureRate)) return kNetworkError;
    if (!Roll(config_.fillRate)) return kNoFill;
    return std::nullopt;
}

AdInfo LocalAdNetwork::Info(AdFormat format, const std::string& adUnitId, const std::string& placement) const {
    // The format's numeric value is the index into revenue, so that list must keep the order of
    // the enum.
    return {adUnitId, AdFormatName(format), config_.networkName, placement,
            config_.revenue[static_cast<std::size_t>(format)]};
}

void LocalAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    if (initializing_) {
        waitingForInit_.push_back({format, adUnitId}); // answered once the start-up is over
        return;
    }
    if (!initialized_) {
        Post([this, format, adUnitId] { Events(format).OnAdLoadFailed.Raise(adUnitId, kNotInitialised); });
        return;
    }
    Unit& unit = units_[{format, adUnitId}];
    if (unit.loading) return; // one request at a time per unit, as networks do
    // An ad already waiting is reported again without a new roll or load delay; it stays ready
    // until ShowAd spends it.
    if (unit.ready) {
        Post([this, format, adUnitId] { Events(format).OnAdLoaded.Raise(adUnitId, Info(format, adUnitId)); });
        return;
    }
    unit.loading = true;
    Post([this, format, adUnitId] { FinishLoad(format, adUnitId); }, config_.loadSeconds);
}

void LocalAdNetwork::FinishLoad(AdFormat format, const std::string& adUnitId) {
    Unit& unit = units_[{format, adUnitId}];
    // The flags are settled before each event is raised, so a handler can ask for a new load after
    // a failure or show the ad at once after a success.
    unit.loading = false;
    if (std::optional<AdError> error = AnswerLoad()) {
        Events(format).OnAdLoadFailed.Raise(adUnitId, *error);
        return;
    }
    unit.ready = true;
    Events(format).OnAdLoaded.Raise(adUnitId, Info(format, adUnitId));
}

bool LocalAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    if (!initialized_ || showing_) return false;
    auto it = units_.find({format, adUnitId});
    return it != units_.end() && it->second.ready;
}

void LocalAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement,
                            const std::string&) {
    const AdInfo info = Info(format, adUnitId, placement);
    if (!IsAdReady(format, adUnitId)) {
        Post([this, format, adUnitId, info] { Events(format).OnAdDisplayFailed.Raise(adUnitId, kNotReady, info); });
        return;
    }
    // Spent before the display roll, so a show that fails uses up the ad too and the unit needs a
    // new load either way.
    units_[{format, adUnitId}].ready = false;
    if (Roll(config_.displayFailureRate)) {
        Post(
            [this, format, adUnitId, info] { Events(format).OnAdDisplayFailed.Raise(adUnitId, kDisplayFailed, info); });
        return;
    }
    Present(format, adUnitId, info);
}

void LocalAdNetwork::Present(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    // The overlay belongs to the scene and can outlast this network, so its callbacks test a weak
    // copy of alive_ before they touch this.
    std::weak_ptr<const int> alive = alive_;
    AdOverlay::Callbacks callbacks;
    callbacks.onRewardEarned = [this, alive, format, adUnitId, info] {
        if (alive.expired()) return;
        Post([this, format, adUnitId, info] {
            Events(format).OnAdReceivedReward.Raise(adUnitId, AdReward{"reward", 1}, info);
        });
    };
    callbacks.onClosed = [this, alive, format, adUnitId, info] {
        if (alive.expired()) return;
        showing_ = {};
        Post([this, format, adUnitId, info] { Events(format).OnAdHidden.Raise(adUnitId, info); });
    };
    showing_ = AdOverlay::Show(format, config_.rewardedSeconds, std::move(callbacks));
    Post([this, format, adUnitId, info] {
        Events(format).OnAdDisplayed.Raise(adUnitId, info);
        Events(format).OnAdRevenuePaid.Raise(adUnitId, info);
    });
}

AdOverlay* LocalAdNetwork::Showing() const { return showing_.Get(); }

// Starts the unit's view over. The wish to be shown and the place carry over from the earlier
// view, while colour and width return to their defaults.
void LocalAdNetwork::CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    View& view = views_[adUnitId];
    if (engine::GameObject* old = view.object.Get()) engine::GameObject::Destroy(old);
    // Tells the pending loads apart: if a view is created again before its first load ends, that
    // load comes back with 1, finds 2 and is dropped.
    const int generation = view.generation + 1;
    const bool wanted = view.wanted;
    const auto place = view.place;
    view = View{};
    view.format = format;
    view.position = position;
    view.generation = generation;
    view.wanted = wanted;
    view.place = place;
    view.loading = true;
    Post([this, adUnitId, generation] { FinishViewLoad(adUnitId, generation); }, config_.loadSeconds);
}

void LocalAdNetwork::FinishViewLoad(const std::string& adUnitId, int generation) {
    auto it = views_.find(adUnitId);
    if (it == views_.end() || it->second.generation != generation) return; // created again since
    View& view = it->second;
    view.loading = false;
    // Views have no waiting list; the start-up is checked only when the load delay ends. With the
    // default 1.0 s start-up and 1.5 s load, a view created during start-up is answered after it.
    if (std::optional<AdError> error = initialized_ ? AnswerLoad() : kNotInitialised) {
        Events(view.format).OnAdLoadFailed.Raise(adUnitId, *error);
        return;
    }
    view.loaded = true;
    Events(view.format).OnAdLoaded.Raise(adUnitId, Info(view.format, adUnitId));
    // A handler of the event above may have hidden or recreated the view. Refresh reads the flags
    // afresh, and the map keeps its entries in place, so the reference still holds.
    Refresh(adUnitId, view);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    // Colour and width are read when BuildView makes the object, so they belong after CreateAdView
    // and before the first showing.
    views_[adUnitId].color = color;
}

void LocalAdNetwork::SetBannerWidth(const std::string& adUnitId, float width) { views_[adUnitId].width = width; }

void LocalAdNetwork::SetAdViewPlace(AdFormat, const std::string& adUnitId, glm::vec2 origin, glm::vec2 size) {
    View& view = views_[adUnitId];
    view.place = std::make_pair(origin, size);
    ApplyPlace(view);
}

void LocalAdNetwork::ApplyPlace(const View& view) {
    engine::GameObject* root = view.object.Get();
    if (root == nullptr || !view.place) return;
    engine::RectTransform* face = nullptr;
    for (engine::Transform* child : root->GetTransform().Children())
        if (child->GetGameObject().Name() == "AdViewFace")
            face = child->GetGameObject().GetComponent<engine::RectTransform>();
    if (face == nullptr) return;
    // The view keeps its shape: scaled to fit the rectangle and centred in it, in the units of its own canvas.
    const glm::vec2 natural = view.position == AdViewPosition::BottomCenter ? kBannerSize : kMrecSize;
    const auto [origin, size] = *view.place;
    const float unit = root->GetComponent<engine::Canvas>()->ScaleFactor(engine::UISystem::Current().ScreenSize());
    // The smaller ratio wins, so neither side overflows. A 720x100 banner in a 360x100 rectangle
    // gives min(0.5, 1) = 0.5, so 360x50 pixels; at a canvas scale of 2 that is 180x25 canvas
    // units.
    const float fit = std::min(size.x / natural.x, size.y / natural.y);
    face->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    face->SetSizeDelta(natural * fit / unit);
    face->SetAnchoredPosition((origin + size * 0.5f) / unit);
}

engine::GameObject* LocalAdNetwork::ViewObject(const std::string& adUnitId) const {
    auto it = views_.find(adUnitId);
    return it == views_.end() ? nullptr : it->second.object.Get();
}

void LocalAdNetwork::ShowAdView(AdFormat, const std::string& adUnitId) {
    auto it = views_.find(adUnitId);
    if (it == views_.end()) return;
    it->second.wanted = true;
    Refresh(adUnitId, it->second);
}

void LocalAdNetwork::HideAdView(AdFormat, const std::string& adUnitId) {
    auto it = views_.find(adUnitId);
    if (it == views_.end()) return;
    it->second.wanted = false;
    Refresh(adUnitId, it->second);
}

bool LocalAdNetwork::IsViewVisible(const std::string& adUnitId) const {
    auto it = views_.find(adUnitId);
    if (it == views_.end()) return false;
    const engine::GameObject* object = it->second.object.Get();
    return object != nullptr && object->ActiveSelf();
}

void LocalAdNetwork::Refresh(const std::string& adUnitId, View& view) {
    const bool visible = view.wanted && view.loaded;
    engine::GameObject* object = view.object.Get();
    if (visible && object == nullptr) {
        view.object = object = BuildView(view);
        // A place set before the object existed had nothing to move, so it is applied now.
        ApplyPlace(view);
    }
    if (object != nullptr) object->SetActive(visible);
    // Paid once per creation: hiding and showing again only toggles the object, and CreateAdView's
    // reset is what allows another payment.
    if (!visible || view.impressionPaid) return;
    view.impressionPaid = true;
    const AdFormat format = view.format;
    const AdInfo info = Info(format, adUnitId);
    Post([this, format, adUnitId, info] { Events(format).OnAdRevenuePaid.Raise(adUnitId, info); });
}

engine::GameObject* LocalAdNetwork::BuildView(const View& view) const {
    const bool banner = view.position == AdViewPosition::BottomCenter;
    engine::GameObject* root = LocalUi::Screen(banner ? "AdBanner" : "AdMrec", kViewSortingOrder);
    glm::vec2 size = banner ? kBannerSize : kMrecSize;
    if (banner && view.width > 0.0f) {
        engine::UISystem& ui = engine::UISystem::Current();
        // The width is given in screen pixels but the panel is sized in canvas units: 1440 pixels
        // at a scale of 2 make 720 units.
        size.x = view.width / root->GetComponent<engine::Canvas>()->ScaleFactor(ui.ScreenSize());
    }
    const UiPlace place = banner ? UiPlace{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, size.y * 0.5f}, size}
                                 : UiPlace{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size};
    engine::GameObject& face =
        LocalUi::Panel(*root, "AdViewFace", place, banner ? view.color : glm::vec4(0.2f, 0.2f, 0.25f, 1.0f))
            ->GetGameObject();
    LocalUi::Label(face, "AdViewLabel", UiPlace::Fill(), banner ? "Advertisement" : "Advertisement (300x250)", 24);
    return root;
}

} // namespace platform
