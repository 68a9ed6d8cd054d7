// Building the "Services" template.
#include "services/ServicesTemplate.h"

#include "ads/AdsManager.h"
#include "ads/AdsWarning.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/AppsFlyerManager.h"
#include "services/FacebookManager.h"
#include "services/FirebaseManager.h"
#include "services/InAppReview.h"
#include "services/NotificationManager.h"
#include "services/RemoteConfigControl.h"

namespace mt {

namespace {

// Builds the object tree that carries the game's services: a root named by kPath with a child
// object for each service component, plus a warning banner on a canvas of its own. Register hands
// Resources a function that calls Make; Make adds the services through Child and finishes with
// AddWarning. Nothing is kept here between calls, so a second Make builds a second, separate tree.
constexpr int kWarningSortingOrder = 800;
// The banner hangs from the top edge: shown just below it, hidden just above it.
const glm::vec3 kWarningShown{0.0f, -70.0f, 0.0f};
const glm::vec3 kWarningHidden{0.0f, 70.0f, 0.0f};

// Returns the new component rather than its object, so a caller can set fields in the same
// expression, as Make does for AdsManager and NotificationManager.
template <class T>
T* Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::CreateTemplate(name, &parent.GetTransform())->AddComponent<T>();
}

void AddWarning(engine::GameObject& root) {
    auto* canvas = Child<engine::Canvas>(root, "AdsWarningCanvas");
    canvas->sortingOrder = kWarningSortingOrder;
    engine::GameObject* banner = engine::GameObject::CreateTemplate("AdsWarning", &canvas->GetTransform());
    auto* rect = banner->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetSizeDelta({520.0f, 90.0f});
    // Starts at the hidden place, 70 units above the top edge its anchors sit on, so the banner
    // stays out of view until something moves it to kWarningShown. The z is dropped because
    // anchored positions are two-dimensional.
    rect->SetAnchoredPosition(glm::vec2(kWarningHidden));
    auto* face = banner->AddComponent<engine::Image>();
    face->SetColor({0.1f, 0.1f, 0.1f, 0.85f});
    // Neither the face nor the label takes presses, so a tap on the banner can reach what lies
    // under it.
    face->SetRaycastTarget(false);
    engine::GameObject* labelObject = engine::GameObject::CreateTemplate("txtContent", &banner->GetTransform());
    auto* labelRect = labelObject->AddComponent<engine::RectTransform>();
    // Anchored to opposite corners with no extra size, the label fills the banner whatever size
    // that is given.
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({0.0f, 0.0f});
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetFontSize(30);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(glm::vec4(1.0f));
    label->SetRaycastTarget(false);
    auto* warning = banner->AddComponent<AdsWarning>();
    warning->_tmpContent = label;
    warning->_posShow = kWarningShown;
    warning->_posHide = kWarningHidden;
    warning->_time = 0.3f;
}

} // namespace

engine::GameObject* ServicesTemplate::Make() {
    engine::GameObject* root = engine::GameObject::CreateTemplate(kPath);
    // Remote values and attribution first: the ad manager reads both from its first frame on.
    Child<RemoteConfigControl>(*root, "RemoteConfigControl");
    Child<FirebaseManager>(*root, "FirebaseManager");
    Child<AnalyticsManager>(*root, "AnalyticsManager");
    Child<AppsFlyerManager>(*root, "AppsFlyerManager");
    Child<FacebookManager>(*root, "FacebookManager");
    Child<AdsManager>(*root, "AdsManager")->_typeAds =
        AdsManager::Banner | AdsManager::Inters | AdsManager::Rewarded | AdsManager::Mrec;
    Child<NotificationManager>(*root, "NotificationManager")->data =
        std::make_shared<const NotificationConfig>(NotificationConfig::Default());
    Child<InAppReview>(*root, "InAppReview");
    AddWarning(*root);
    return root;
}

void ServicesTemplate::Register() {
    engine::Resources::RegisterTemplate(kPath, [] { return Make(); });
}

} // namespace mt
